// How long the first date line of a process takes: the formatter is built and the calendar and
// locale data are loaded then, once, on the way to the strip's first paint. Google Benchmark
// cannot time this, as it runs once per process; scripts/bench starts this program many times.
// Prints the microseconds of the first MakeEraDateText() call, then the line itself.

#include <chrono>
#include <iostream>
#include <string>

#include "datetext/eradatetext.h"

int main()
{
    const auto before = std::chrono::steady_clock::now();
    const std::string line = MakeEraDateText();
    const auto after = std::chrono::steady_clock::now();
    std::cout << "first_text_us="
              << std::chrono::duration_cast<std::chrono::microseconds>(after - before).count()
              << '\n'
              << line << '\n';
    return std::cout.flush() ? 0 : 1;
}
