#include "datetext/datetextforms.h"

#include "datetext/eradateformatter.h"
#include "datetext/eradatetext.h"
#include "datetext/holidays.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include <unicode/localpointer.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

using std::chrono::year_month_day;

namespace {

constexpr const char *LocaleName = "ja_JP";

[[noreturn]] void throwIcuError(const char *what, UErrorCode status)
{
    throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

// The strings of the array at path in the Japanese locale's bundle, with root's as fallback.
std::vector<std::string> LocaleStrings(std::initializer_list<const char *> path)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUResourceBundlePointer resource(ures_open(nullptr, LocaleName, &status));
    for (const char *key : path) {
        if (U_FAILURE(status))
            break;
        resource.adoptInstead(ures_getByKey(resource.getAlias(), key, nullptr, &status));
    }
    if (U_FAILURE(status))
        throwIcuError("cannot read the Japanese calendar names", status);
    std::vector<std::string> strings;
    const int32_t count = ures_getSize(resource.getAlias());
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        const UChar *text = ures_getStringByIndex(resource.getAlias(), i, &length, &status);
        if (U_FAILURE(status))
            throwIcuError("cannot read the Japanese calendar names", status);
        icu::UnicodeString(false, text, length).toUTF8String(strings.emplace_back());
    }
    return strings;
}

void RequireExisting(year_month_day date)
{
    if (!date.ok())
        throw std::invalid_argument("not a calendar date");
}

EraDateFormatter::EraYear EraYearOf(year_month_day date)
{
    RequireExisting(date);
    if (auto era = SharedEraDateFormatter().eraYear(date))
        return *std::move(era);
    throw DateOutOfRange("the year " + std::to_string(int(date.year()))
                         + " is before the Gregorian calendar the era forms are written in");
}

// The era name and year as the date text writes them: 令和8年, 令和元年.
std::string EraYearText(const EraDateFormatter::EraYear &era)
{
    return era.name + (era.year == 1 ? std::string("元") : std::to_string(era.year)) + "年";
}

void RequireWesternYear(std::chrono::year year)
{
    if (int(year) < 1 || int(year) > 9999)
        throw DateOutOfRange("the year " + std::to_string(int(year))
                             + " is outside the years 1 to 9999");
}

std::string Number(unsigned number)
{
    return std::to_string(number);
}

std::string Padded(unsigned number, std::size_t width)
{
    const std::string digits = std::to_string(number);
    return std::string(width - std::min(width, digits.size()), '0') + digits;
}

} // namespace

DateTextForms::DateTextForms()
    : m_eraInitials(LocaleStrings({"calendar", "japanese", "eras", "narrow"}))
{
    const std::vector<std::string> weekdays =
        LocaleStrings({"calendar", "gregorian", "dayNames", "format", "abbreviated"});
    if (weekdays.size() != m_weekdayNames.size())
        throw std::runtime_error("ICU's Japanese locale does not name seven weekdays");
    std::copy(weekdays.begin(), weekdays.end(), m_weekdayNames.begin());
}

std::string DateTextForms::eraDate(year_month_day date) const
{
    return EraYearText(EraYearOf(date)) + Number(unsigned(date.month())) + "月"
        + Number(unsigned(date.day())) + "日";
}

std::optional<std::string> DateTextForms::eraInitials(year_month_day date) const
{
    const EraDateFormatter::EraYear era = EraYearOf(date);
    // Older eras have no initial: their narrow names are the full ones.
    if (era.era >= m_eraInitials.size() || m_eraInitials[era.era].size() != 1
        || m_eraInitials[era.era][0] < 'A' || m_eraInitials[era.era][0] > 'Z')
        return std::nullopt;
    return m_eraInitials[era.era] + std::to_string(era.year) + '.'
        + Number(unsigned(date.month())) + '.' + Number(unsigned(date.day()));
}

std::string DateTextForms::westernDate(year_month_day date) const
{
    RequireExisting(date);
    RequireWesternYear(date.year());
    return std::to_string(int(date.year())) + "年" + Number(unsigned(date.month())) + "月"
        + Number(unsigned(date.day())) + "日";
}

std::string DateTextForms::isoDate(year_month_day date) const
{
    RequireExisting(date);
    RequireWesternYear(date.year());
    return Padded(unsigned(int(date.year())), 4) + '-' + Padded(unsigned(date.month()), 2) + '-'
        + Padded(unsigned(date.day()), 2);
}

std::string DateTextForms::westernDateWithWeekday(year_month_day date) const
{
    return westernDate(date) + "（" + weekdayName(std::chrono::weekday(std::chrono::sys_days(date)))
        + "）";
}

std::string DateTextForms::dayWithWeekday(year_month_day date) const
{
    RequireExisting(date);
    return Number(unsigned(date.day())) + "日（"
        + weekdayName(std::chrono::weekday(std::chrono::sys_days(date))) + "）";
}

std::string DateTextForms::eraMonth(std::chrono::year_month month) const
{
    if (!month.ok())
        throw std::invalid_argument("not a calendar month");
    const EraDateFormatter::EraYear first = EraYearOf(month / std::chrono::day(1));
    const EraDateFormatter::EraYear last = EraYearOf(month / std::chrono::last);
    std::string text = EraYearText(first);
    if (last.era != first.era)
        text += "・" + EraYearText(last);
    return text + Number(unsigned(month.month())) + "月";
}

std::string DateTextForms::weekdayName(std::chrono::weekday weekday) const
{
    if (!weekday.ok())
        throw std::invalid_argument("not a weekday");
    return m_weekdayNames[weekday.c_encoding()];
}

const DateTextForms &SharedDateTextForms()
{
    static const DateTextForms forms;
    return forms;
}

std::vector<std::string> CopyTexts(year_month_day date)
{
    const DateTextForms &forms = SharedDateTextForms();
    try {
        std::vector<std::string> texts{MakeEraDateText(date), forms.eraDate(date)};
        if (std::optional<std::string> initials = forms.eraInitials(date))
            texts.push_back(*std::move(initials));
        texts.push_back(forms.westernDate(date));
        texts.push_back(forms.isoDate(date));
        return texts;
    } catch (const DateOutOfRange &) {
        return {};
    }
}

std::string HoverText(year_month_day date)
{
    std::string text = SharedDateTextForms().westernDateWithWeekday(date);
    if (const std::string holiday = HolidayName(date); !holiday.empty())
        text += '\n' + holiday;
    return text;
}
