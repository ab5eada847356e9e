#include "datetext/eradatetext.h"

#include <ctime>
#include <string>

#include "datetext/eradateformatter.h"

std::string MakeEraDateText()
{
    return MakeEraDateText(LocalDateToday());
}

std::string MakeEraDateText(std::chrono::year_month_day date)
{
    if (date.year() < FirstNamedYear || date.year() > LastNamedYear)
        throw DateOutOfRange("the year " + std::to_string(int(date.year()))
                             + " is outside the years 646 to 9999 that the era names cover");
    return SharedEraDateFormatter().format(date);
}

const EraDateFormatter &SharedEraDateFormatter()
{
    // Building the formatter loads calendar and locale data; once per process is enough.
    static const EraDateFormatter formatter;
    return formatter;
}

std::optional<std::string> TryMakeEraDateText()
{
    try {
        return MakeEraDateText();
    } catch (const DateOutOfRange &) {
        return std::nullopt;
    }
}

std::chrono::year_month_day LocalDateToday()
{
    // std::time and localtime_r rather than std::chrono::current_zone(): they honour TZ as set
    // for this process and are what libfaketime intercepts.
    const std::time_t now = std::time(nullptr);
    // POSIX does not promise that localtime_r reads TZ; tzset does.
    tzset();
    std::tm local {};
    // localtime_r fails only for a year that does not fit an int.
    if (localtime_r(&now, &local) == nullptr)
        throw DateOutOfRange("the system clock reads a time beyond any calendar year");
    const long long yearNumber = 1900LL + local.tm_year;
    if (yearNumber < int(std::chrono::year::min()) || yearNumber > int(std::chrono::year::max()))
        throw DateOutOfRange("the system clock reads the year " + std::to_string(yearNumber)
                             + ", outside the years the calendar names");

    return std::chrono::year_month_day(std::chrono::year(int(yearNumber)),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}
