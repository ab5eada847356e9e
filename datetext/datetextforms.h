#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The other ways of writing a date that a person copies onto a form or reads in a calendar, as
// UTF-8 text, numbers without leading zeros (the strip's own line is MakeEraDateText()):
//   eraDate                 令和8年12月13日, the first year of an era as 元 (令和元年5月1日)
//   eraInitials             R8.12.13, the era by its Latin initial and the first year as 1
//                           (R1.5.1), as forms write it
//   westernDate             2026年12月13日
//   isoDate                 2026-12-13
//   westernDateWithWeekday  2026年12月13日（日）
//   dayWithWeekday          13日（日）
//   eraMonth                令和8年12月; a month in which an era begins names both eras,
//                           昭和64年・平成元年1月, unless the new era begins on its first day
// Building one reads ICU's Latin era initials and one-character weekday names; the era table is
// SharedEraDateFormatter()'s. Every function throws std::invalid_argument for a date that does
// not exist and DateOutOfRange (eradatetext.h) for one outside what it can write: the era forms
// cover the dates from the Gregorian reform of 1582 on, the Western ones the years 1 to 9999.
class DateTextForms
{
public:
    DateTextForms();

    std::string eraDate(std::chrono::year_month_day date) const;
    // Nothing for an era without a Latin initial (those before 明治).
    std::optional<std::string> eraInitials(std::chrono::year_month_day date) const;
    std::string westernDate(std::chrono::year_month_day date) const;
    std::string isoDate(std::chrono::year_month_day date) const;
    std::string westernDateWithWeekday(std::chrono::year_month_day date) const;
    std::string dayWithWeekday(std::chrono::year_month_day date) const;
    std::string eraMonth(std::chrono::year_month month) const;
    // 日, 月, ... 土.
    std::string weekdayName(std::chrono::weekday weekday) const;

private:
    std::vector<std::string> m_eraInitials; // by ICU's era number
    std::array<std::string, 7> m_weekdayNames; // Sunday first
};

// The process's forms, built on first use: the strip needs them only once the user asks.
const DateTextForms &SharedDateTextForms();

// What 日付をコピー offers for a date, in menu order: the strip's line, the era date, its initials
// (left out for an era without one), the Western date and the ISO date; none for a date the
// era forms cannot write.
std::vector<std::string> CopyTexts(std::chrono::year_month_day date);

// What the strip shows on hover: 2026年12月13日（日）, and on a public holiday its name on a second
// line.
std::string HoverText(std::chrono::year_month_day date);
