#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

// Formats calendar dates as era date text. Building one loads the Japanese calendar and locale
// data, so a process keeps one (see MakeEraDateText()).
class EraDateFormatter
{
public:
    EraDateFormatter();
    ~EraDateFormatter();
    EraDateFormatter(const EraDateFormatter &) = delete;
    EraDateFormatter &operator=(const EraDateFormatter &) = delete;

    // Throws std::invalid_argument for a date that is not ok() (such as February 30).
    std::string format(std::chrono::year_month_day date) const;

private:
    std::unique_ptr<icu::SimpleDateFormat> m_format;
};
