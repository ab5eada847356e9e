#include "datetext/eradateformatter.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <strings.h>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>
#include <unicode/utypes.h>

// The line needs three things from ICU: where each era begins, the era names and the weekday
// names. Reading just those from ICU's resource bundles costs a third of the memory that ICU's
// SimpleDateFormat does (which brings in calendars, time zones and number formatting), and the
// strip gives back what the reading touched of ICU once it is done (ReleaseIcuPages()). ICU's
// Japanese calendar counts in the Julian calendar before the Gregorian reform, so dates before
// it, and any case the tables do not cover, go to SimpleDateFormat itself, built only then. Both
// ways write the same text (compared on every day from 1868 to 2200, and on every 13th day of
// the years 646 to 9999).

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::weekday;
using std::chrono::year;
using std::chrono::year_month_day;

namespace {

constexpr const char *LocaleName = "ja_JP";
constexpr year_month_day GregorianReform = year(1582) / std::chrono::October / 15;

constexpr UDate MillisecondsPerDay = 24.0 * 60 * 60 * 1000;
constexpr UDate MillisecondsToNoon = MillisecondsPerDay / 2;

[[noreturn]] void throwIcuError(const char *what, UErrorCode status)
{
    throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

// 1 to 31 as two ASCII digits, as ICU writes MM and dd for Japanese.
std::string TwoDigits(unsigned number)
{
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

// The resource at path below bundle, or null (status tells why).
icu::LocalUResourceBundlePointer Resource(const UResourceBundle *bundle,
                                          std::initializer_list<const char *> path,
                                          UErrorCode &status)
{
    icu::LocalUResourceBundlePointer resource;
    for (const char *key : path) {
        resource.adoptInstead(ures_getByKey(resource.isNull() ? bundle : resource.getAlias(), key,
                                            nullptr, &status));
        if (U_FAILURE(status))
            return icu::LocalUResourceBundlePointer();
    }
    return resource;
}

std::vector<std::string> Strings(const UResourceBundle *array, UErrorCode &status)
{
    std::vector<std::string> strings;
    const int32_t count = ures_getSize(array);
    for (int32_t i = 0; i < count && U_SUCCESS(status); ++i) {
        int32_t length = 0;
        const UChar *text = ures_getStringByIndex(array, i, &length, &status);
        if (U_SUCCESS(status))
            icu::UnicodeString(false, text, length).toUTF8String(strings.emplace_back());
    }
    return strings;
}

// The start of each named era, in era order, as ICU's Japanese calendar takes them: an era
// marked "named": "false" is tentative and it and those after it are left out unless
// ICU_ENABLE_TENTATIVE_ERA asks for them, which this reading does not follow (nullopt).
std::optional<std::vector<year_month_day>> ReadEraStarts()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUResourceBundlePointer supplemental(
        ures_openDirect(nullptr, "supplementalData", &status));
    const auto eras =
        Resource(supplemental.getAlias(), {"calendarData", "japanese", "eras"}, status);
    if (U_FAILURE(status))
        return std::nullopt;

    const int32_t count = ures_getSize(eras.getAlias());
    std::vector<std::optional<year_month_day>> starts(static_cast<size_t>(count));
    size_t firstTentative = starts.size();
    for (int32_t i = 0; i < count; ++i) {
        const icu::LocalUResourceBundlePointer era(
            ures_getByIndex(eras.getAlias(), i, nullptr, &status));
        if (U_FAILURE(status))
            return std::nullopt;
        // The table is keyed by era number, in string order ("0", "1", "10", ...).
        char *end = nullptr;
        const long index = std::strtol(ures_getKey(era.getAlias()), &end, 10);
        if (*end != '\0' || index < 0 || index >= count || starts[size_t(index)])
            return std::nullopt;

        int32_t length = 0;
        const auto start = Resource(era.getAlias(), {"start"}, status);
        const int32_t *fields = U_SUCCESS(status)
            ? ures_getIntVector(start.getAlias(), &length, &status) : nullptr;
        if (U_FAILURE(status) || length != 3)
            return std::nullopt;
        // Compared field by field, as ICU does: the starts of eras before the Gregorian reform
        // are Julian dates, such as 1278-02-29, which year_month_day holds but calls not ok().
        if (fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31)
            return std::nullopt;
        starts[size_t(index)] =
            year(fields[0]) / month(unsigned(fields[1])) / day(unsigned(fields[2]));

        UErrorCode namedStatus = U_ZERO_ERROR;
        const auto named = Resource(era.getAlias(), {"named"}, namedStatus);
        int32_t namedLength = 0;
        const UChar *namedText = U_SUCCESS(namedStatus)
            ? ures_getString(named.getAlias(), &namedLength, &namedStatus) : nullptr;
        if (U_SUCCESS(namedStatus) && icu::UnicodeString(false, namedText, namedLength) == u"false")
            firstTentative = std::min(firstTentative, size_t(index));
    }

    if (firstTentative < starts.size()) {
        const char *tentative = std::getenv("ICU_ENABLE_TENTATIVE_ERA");
        if (tentative && strcasecmp(tentative, "true") == 0)
            return std::nullopt;
        starts.resize(firstTentative);
    }
    std::vector<year_month_day> ordered;
    for (const auto &start : starts) {
        if (!ordered.empty() && *start < ordered.back())
            return std::nullopt;
        ordered.push_back(*start);
    }
    return ordered;
}

} // namespace

// Kept out of the header so that only this file sees ICU.
struct EraDateFormatter::FullFormat
{
    std::unique_ptr<icu::SimpleDateFormat> format;
};

EraDateFormatter::EraDateFormatter()
{
    const std::optional<std::vector<year_month_day>> starts = ReadEraStarts();

    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUResourceBundlePointer japanese(ures_open(nullptr, LocaleName, &status));
    // The long era names (GGGG) are the abbreviated ones in Japanese; the Japanese calendar
    // takes its weekday names from the Gregorian one.
    auto eraNames = Resource(japanese.getAlias(), {"calendar", "japanese", "eras", "wide"}, status);
    if (eraNames.isNull()) {
        status = U_ZERO_ERROR;
        eraNames = Resource(japanese.getAlias(), {"calendar", "japanese", "eras", "abbreviated"},
                            status);
    }
    const std::vector<std::string> names = U_SUCCESS(status)
        ? Strings(eraNames.getAlias(), status) : std::vector<std::string>{};
    const auto weekdays = Resource(japanese.getAlias(),
                                   {"calendar", "gregorian", "dayNames", "format", "wide"}, status);
    const std::vector<std::string> weekdayNames = U_SUCCESS(status)
        ? Strings(weekdays.getAlias(), status) : std::vector<std::string>{};

    if (U_SUCCESS(status) && starts && !starts->empty() && names.size() >= starts->size()
        && weekdayNames.size() == m_weekdayNames.size()) {
        for (size_t i = 0; i < starts->size(); ++i)
            m_eras.push_back({(*starts)[i], names[i]});
        std::copy(weekdayNames.begin(), weekdayNames.end(), m_weekdayNames.begin());
    } else {
        fullFormat(); // every date goes there; a failure shows now, as it would later
    }
}

EraDateFormatter::~EraDateFormatter() = default;

const EraDateFormatter::FullFormat &EraDateFormatter::fullFormat() const
{
    std::call_once(m_fullFormatBuilt, [this] {
        // The Japanese calendar is asked for by locale keyword, so the text is the same whatever
        // LANG says. ICU answers U_USING_FALLBACK_WARNING for this locale, which is no failure.
        const icu::Locale locale("ja_JP@calendar=japanese");
        // "y" before "年" makes ICU write the first year of an era as 元 (令和元年).
        const icu::UnicodeString pattern(u"GGGGy年MM月dd日  EEEE");

        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status))
            throwIcuError("cannot build the era date format", status);
        // Dates are given as civil dates and formatted as noon UTC of that day, so the local
        // date decides alone and no offset can move the text onto a neighbouring day.
        format->setTimeZone(*icu::TimeZone::getGMT());
        m_fullFormat = std::make_unique<FullFormat>(FullFormat{std::move(format)});
    });
    return *m_fullFormat;
}

std::optional<EraDateFormatter::EraYear> EraDateFormatter::eraYear(year_month_day date) const
{
    if (m_eras.empty() || date < GregorianReform || date < m_eras.front().start)
        return std::nullopt;
    const auto era = std::prev(std::upper_bound(
        m_eras.begin(), m_eras.end(), date,
        [](year_month_day value, const Era &candidate) { return value < candidate.start; }));
    return EraYear{size_t(era - m_eras.begin()), era->name,
                   int(date.year()) - int(era->start.year()) + 1};
}

std::string EraDateFormatter::format(year_month_day date) const
{
    if (!date.ok())
        throw std::invalid_argument("not a calendar date");

    if (const std::optional<EraYear> era = eraYear(date)) {
        const unsigned monthNumber = unsigned(date.month());
        const unsigned dayNumber = unsigned(date.day());

        std::string text = era->name;
        text += era->year == 1 ? std::string("元") : std::to_string(era->year);
        text += "年";
        text += TwoDigits(monthNumber);
        text += "月";
        text += TwoDigits(dayNumber);
        text += "日  ";
        text += m_weekdayNames[weekday(sys_days(date)).c_encoding()];
        return text;
    }

    const auto daysSinceEpoch = sys_days(date).time_since_epoch().count();
    const UDate noonUtc =
        static_cast<UDate>(daysSinceEpoch) * MillisecondsPerDay + MillisecondsToNoon;

    // DateFormat::format works on a copy of the calendar, so one formatter serves every thread.
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    fullFormat().format->format(noonUtc, text, nullptr, status);
    if (U_FAILURE(status))
        throwIcuError("cannot format the era date", status);

    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}
