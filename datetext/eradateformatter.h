#pragma once

#include <array>
#include <cstddef>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Formats calendar dates as era date text. Building one reads ICU's Japanese era table and the
// Japanese era and weekday names, so a process keeps one (see MakeEraDateText()).
class EraDateFormatter
{
public:
    EraDateFormatter();
    ~EraDateFormatter();
    EraDateFormatter(const EraDateFormatter &) = delete;
    EraDateFormatter &operator=(const EraDateFormatter &) = delete;

    // Throws std::invalid_argument for a date that is not ok() (such as February 30).
    std::string format(std::chrono::year_month_day date) const;

    // The era in force on a date and the year within it (1 in the era's first year), for the
    // dates from the Gregorian reform on that the era table covers; nothing for any other.
    struct EraYear
    {
        std::size_t era; // ICU's era number
        std::string name;
        int year;
    };
    std::optional<EraYear> eraYear(std::chrono::year_month_day date) const;

private:
    struct Era
    {
        std::chrono::year_month_day start;
        std::string name;
    };

    // ICU's own date format, for the dates the tables above do not cover; built on first use.
    struct FullFormat;
    const FullFormat &fullFormat() const;

    // From the first era to the current one; empty when ICU's data could not be read this way.
    std::vector<Era> m_eras;
    std::array<std::string, 7> m_weekdayNames; // Sunday first
    mutable std::once_flag m_fullFormatBuilt;
    mutable std::unique_ptr<FullFormat> m_fullFormat;
};
