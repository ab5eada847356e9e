#include "datetext/equinox.h"

namespace {

// Leap days from 1980 to the year, as the Gregorian calendar counts them.
int LeapDaysSince1980(int yearNumber)
{
    const auto leapYearsTo = [](int y) { return y / 4 - y / 100 + y / 400; };
    return leapYearsTo(yearNumber) - leapYearsTo(1980);
}

// The day of the month: the equinox's mean moment in 1980 (or, before 1980, the constant fitted
// to those years), moved on by the tropical year's excess over 365 days and back by a day for
// every leap day. Before 1980 the leap years are counted from 1983 with a division that truncates
// towards zero, as the approximation is defined: flooring gives a day too late there.
unsigned EquinoxDay(int yearNumber, double before1980, double from1980, double from2100)
{
    const int sinceBase = yearNumber - 1980;
    double day;
    if (yearNumber < 1980)
        day = before1980 + 0.242194 * sinceBase - (yearNumber - 1983) / 4;
    else if (yearNumber < 2100)
        day = from1980 + 0.242194 * sinceBase - sinceBase / 4;
    else // 2100 is no leap year; counting leap days the Gregorian way keeps later centuries right
        day = from2100 - 1 + 0.242194 * sinceBase - LeapDaysSince1980(yearNumber);
    return static_cast<unsigned>(static_cast<int>(day));
}

} // namespace

std::chrono::year_month_day MarchEquinox(std::chrono::year year)
{
    return year / std::chrono::March
        / std::chrono::day(EquinoxDay(int(year), 20.8357, 20.8431, 21.8510));
}

std::chrono::year_month_day SeptemberEquinox(std::chrono::year year)
{
    return year / std::chrono::September
        / std::chrono::day(EquinoxDay(int(year), 23.2588, 23.2488, 24.2488));
}
