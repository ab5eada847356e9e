#pragma once

#include <chrono>
#include <string>

// Today's date in the Japanese imperial era calendar, as one line of UTF-8 text:
// "令和8年12月12日  土曜日" (era name and year, two-digit month and day, two spaces, weekday).
// The first year of an era is written 元 ("令和元年05月01日  水曜日").
std::string MakeEraDateText();

// The same text for a given calendar date.
std::string MakeEraDateText(std::chrono::year_month_day date);

// Today's local calendar date from the system clock and time zone.
std::chrono::year_month_day LocalDateToday();
