#include "datetext/eradatetext.h"

#include <ctime>
#include <stdexcept>

#include "datetext/eradateformatter.h"

std::string MakeEraDateText()
{
    return MakeEraDateText(LocalDateToday());
}

std::string MakeEraDateText(std::chrono::year_month_day date)
{
    // Building the formatter loads calendar and locale data; once per process is enough.
    static const EraDateFormatter formatter;
    return formatter.format(date);
}

std::chrono::year_month_day LocalDateToday()
{
    // std::time and localtime_r rather than std::chrono::current_zone(): they honour TZ as set
    // for this process and are what libfaketime intercepts.
    const std::time_t now = std::time(nullptr);
    // POSIX does not promise that localtime_r reads TZ; tzset does.
    tzset();
    std::tm local {};
    if (localtime_r(&now, &local) == nullptr)
        throw std::runtime_error("cannot convert the system time to a local date");

    return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}
