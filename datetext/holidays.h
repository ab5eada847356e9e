#pragma once

#include <chrono>
#include <string>
#include <vector>

// Japan's public holidays under the National Holidays Act, from its start on 1948-07-20 with
// every amendment and the special laws for single days. Dates before 1948-07-20 have none.
// The equinox days of years not yet announced come from the usual approximation (see equinox.h).

struct Holiday
{
    std::chrono::year_month_day date;
    std::string name; // UTF-8, as the law writes it: "元日", "振替休日", "国民の休日"
};

// The name of the holiday on date; empty when it is no holiday (or not a valid date).
std::string HolidayName(std::chrono::year_month_day date);

// Every holiday of the year, in date order.
std::vector<Holiday> HolidaysOfYear(std::chrono::year year);
