#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

// The years the era names cover: 大化, the first era, began in 645; before 646 ICU's calendar
// counts 大化's years backwards, to "大化-642年" for the year 1.
inline constexpr std::chrono::year FirstNamedYear{646};
inline constexpr std::chrono::year LastNamedYear{9999};

// Today's date in the Japanese imperial era calendar, as one line of UTF-8 text:
// "令和8年12月12日  土曜日" (era name and year, two-digit month and day, two spaces, weekday).
// The first year of an era is written 元 ("令和元年05月01日  水曜日").
// Throws DateOutOfRange when the clock reads a date the calendar cannot name.
std::string MakeEraDateText();

// The same text for a given calendar date; std::invalid_argument for a date that does not exist
// (February 30), DateOutOfRange for one outside the years 646 to 9999 that era names cover.
std::string MakeEraDateText(std::chrono::year_month_day date);

// The formatter MakeEraDateText() writes with, built on its first use; one per process.
class EraDateFormatter;
const EraDateFormatter &SharedEraDateFormatter();

// Today's text, or nothing when the clock reads a date the calendar cannot name.
std::optional<std::string> TryMakeEraDateText();

// Today's local calendar date from the system clock and time zone. Throws DateOutOfRange when
// the clock reads a year beyond what a calendar date can hold.
std::chrono::year_month_day LocalDateToday();

// A date outside the years the calendar names: a clock set far wrong.
class DateOutOfRange : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};
