#include "datetext/eradateformatter.h"

#include <stdexcept>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

namespace {

constexpr UDate MillisecondsPerDay = 24.0 * 60 * 60 * 1000;
constexpr UDate MillisecondsToNoon = MillisecondsPerDay / 2;

[[noreturn]] void throwIcuError(const char *what, UErrorCode status)
{
    throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

} // namespace

EraDateFormatter::EraDateFormatter()
{
    // The Japanese calendar is asked for by locale keyword, so the text is the same whatever
    // LANG says. ICU answers U_USING_FALLBACK_WARNING for this locale, which is no failure.
    const icu::Locale locale("ja_JP@calendar=japanese");
    // "y" before "年" makes ICU write the first year of an era as 元 (令和元年).
    const icu::UnicodeString pattern(u"GGGGy年MM月dd日  EEEE");

    UErrorCode status = U_ZERO_ERROR;
    m_format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        throwIcuError("cannot build the era date format", status);

    // Dates are given as civil dates and formatted as noon UTC of that day, so the local date
    // decides alone and no offset can move the text onto a neighbouring day.
    m_format->setTimeZone(*icu::TimeZone::getGMT());
}

EraDateFormatter::~EraDateFormatter() = default;

std::string EraDateFormatter::format(std::chrono::year_month_day date) const
{
    if (!date.ok())
        throw std::invalid_argument("not a calendar date");

    const auto daysSinceEpoch = std::chrono::sys_days(date).time_since_epoch().count();
    const UDate noonUtc = static_cast<UDate>(daysSinceEpoch) * MillisecondsPerDay + MillisecondsToNoon;

    // DateFormat::format works on a copy of the calendar, so one formatter serves every thread.
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    m_format->format(noonUtc, text, nullptr, status);
    if (U_FAILURE(status))
        throwIcuError("cannot format the era date", status);

    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}
