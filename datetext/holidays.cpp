#include "datetext/holidays.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "datetext/equinox.h"

namespace {

using namespace std::chrono;

constexpr sys_days ActInForce = 1948y / July / 20;
// Amendments: the substitute holiday (1973), the citizens' holiday (1985), and the substitute
// carried past other holidays (2007).
constexpr sys_days SubstituteInForce = 1973y / April / 12;
constexpr sys_days CitizensHolidayInForce = 1985y / December / 27;
constexpr year SubstituteCarriedFrom = 2007y;

constexpr std::string_view SubstituteName = "振替休日";
constexpr std::string_view CitizensHolidayName = "国民の休日";

enum class Kind { Fixed, NthMonday, MarchEquinox, SeptemberEquinox };

// One holiday of the Act over the years a wording of it held: a fixed day, the nth Monday of a
// month, or an equinox.
struct Rule
{
    std::string_view name;
    int firstYear;
    int lastYear;
    Kind kind;
    unsigned month = 0;
    unsigned dayOrWeek = 0; // the day for Kind::Fixed, which Monday for Kind::NthMonday
};

constexpr int Open = 9999;

// The Olympic Games moved three holidays in 2020 and again in 2021, which is why the Monday
// rules of 海の日 and スポーツの日 pause for those two years.
constexpr std::array Rules {
    Rule { "元日", 1949, Open, Kind::Fixed, 1, 1 },
    Rule { "成人の日", 1949, 1999, Kind::Fixed, 1, 15 },
    Rule { "成人の日", 2000, Open, Kind::NthMonday, 1, 2 },
    Rule { "建国記念の日", 1967, Open, Kind::Fixed, 2, 11 },
    Rule { "天皇誕生日", 2020, Open, Kind::Fixed, 2, 23 },
    Rule { "春分の日", 1949, Open, Kind::MarchEquinox },
    Rule { "天皇誕生日", 1949, 1988, Kind::Fixed, 4, 29 },
    Rule { "みどりの日", 1989, 2006, Kind::Fixed, 4, 29 },
    Rule { "昭和の日", 2007, Open, Kind::Fixed, 4, 29 },
    Rule { "憲法記念日", 1949, Open, Kind::Fixed, 5, 3 },
    Rule { "みどりの日", 2007, Open, Kind::Fixed, 5, 4 },
    Rule { "こどもの日", 1949, Open, Kind::Fixed, 5, 5 },
    Rule { "海の日", 1996, 2002, Kind::Fixed, 7, 20 },
    Rule { "海の日", 2003, 2019, Kind::NthMonday, 7, 3 },
    Rule { "海の日", 2020, 2020, Kind::Fixed, 7, 23 },
    Rule { "海の日", 2021, 2021, Kind::Fixed, 7, 22 },
    Rule { "海の日", 2022, Open, Kind::NthMonday, 7, 3 },
    Rule { "スポーツの日", 2020, 2020, Kind::Fixed, 7, 24 },
    Rule { "スポーツの日", 2021, 2021, Kind::Fixed, 7, 23 },
    Rule { "山の日", 2016, 2019, Kind::Fixed, 8, 11 },
    Rule { "山の日", 2020, 2020, Kind::Fixed, 8, 10 },
    Rule { "山の日", 2021, 2021, Kind::Fixed, 8, 8 },
    Rule { "山の日", 2022, Open, Kind::Fixed, 8, 11 },
    Rule { "敬老の日", 1966, 2002, Kind::Fixed, 9, 15 },
    Rule { "敬老の日", 2003, Open, Kind::NthMonday, 9, 3 },
    Rule { "秋分の日", 1948, Open, Kind::SeptemberEquinox },
    Rule { "体育の日", 1966, 1999, Kind::Fixed, 10, 10 },
    Rule { "体育の日", 2000, 2019, Kind::NthMonday, 10, 2 },
    Rule { "スポーツの日", 2022, Open, Kind::NthMonday, 10, 2 },
    Rule { "文化の日", 1948, Open, Kind::Fixed, 11, 3 },
    Rule { "勤労感謝の日", 1948, Open, Kind::Fixed, 11, 23 },
    Rule { "天皇誕生日", 1989, 2018, Kind::Fixed, 12, 23 },
};

// Days made holidays by laws of their own; each counts as a national holiday of the Act.
struct SingleDay
{
    year_month_day date;
    std::string_view name;
};

constexpr std::array SingleDays {
    SingleDay { 1959y / April / 10, "皇太子明仁親王の結婚の儀" },
    SingleDay { 1989y / February / 24, "昭和天皇の大喪の礼" },
    SingleDay { 1990y / November / 12, "即位礼正殿の儀" },
    SingleDay { 1993y / June / 9, "皇太子徳仁親王の結婚の儀" },
    SingleDay { 2019y / May / 1, "即位の日" },
    SingleDay { 2019y / October / 22, "即位礼正殿の儀" },
};

year_month_day DateOf(const Rule &rule, year y)
{
    switch (rule.kind) {
    case Kind::Fixed:
        return y / month(rule.month) / day(rule.dayOrWeek);
    case Kind::NthMonday:
        return year_month_day(sys_days(y / month(rule.month) / Monday[rule.dayOrWeek]));
    case Kind::MarchEquinox:
        return MarchEquinox(y);
    case Kind::SeptemberEquinox:
        return SeptemberEquinox(y);
    }
    return {};
}

bool ByDate(const Holiday &a, const Holiday &b)
{
    return sys_days(a.date) < sys_days(b.date);
}

bool IsIn(const std::vector<Holiday> &sortedHolidays, sys_days day)
{
    const Holiday probe { year_month_day(day), {} };
    return std::binary_search(sortedHolidays.begin(), sortedHolidays.end(), probe, ByDate);
}

// The days the Act and the special laws name, before the substitute and citizens' holidays.
std::vector<Holiday> NationalHolidays(year y)
{
    std::vector<Holiday> holidays;
    holidays.reserve(Rules.size() + 2);
    const int yearNumber = int(y);
    for (const Rule &rule : Rules) {
        if (yearNumber < rule.firstYear || yearNumber > rule.lastYear)
            continue;
        const year_month_day date = DateOf(rule, y);
        if (sys_days(date) >= ActInForce)
            holidays.push_back(Holiday { date, std::string(rule.name) });
    }
    for (const SingleDay &single : SingleDays) {
        if (single.date.year() == y)
            holidays.push_back(Holiday { single.date, std::string(single.name) });
    }
    std::sort(holidays.begin(), holidays.end(), ByDate);
    return holidays;
}

} // namespace

std::vector<Holiday> HolidaysOfYear(year y)
{
    if (!y.ok() || y < year_month_day(ActInForce).year())
        return {};
    const std::vector<Holiday> national = NationalHolidays(y);
    std::vector<Holiday> holidays = national;

    // A national holiday on a Sunday gives the next day; from 2007 the next day that is no
    // national holiday. None falls on 31 December, so the days stay within the year.
    for (const Holiday &holiday : national) {
        const sys_days day(holiday.date);
        if (day < SubstituteInForce || weekday(day) != Sunday)
            continue;
        sys_days substitute = day + days(1);
        if (y >= SubstituteCarriedFrom) {
            while (IsIn(national, substitute))
                substitute += days(1);
        } else if (IsIn(national, substitute)) {
            continue;
        }
        holidays.push_back(Holiday { year_month_day(substitute), std::string(SubstituteName) });
    }
    std::sort(holidays.begin(), holidays.end(), ByDate);

    // A day between two national holidays that is none itself rests too; until 2007 not when it
    // is a Sunday or already a substitute holiday, from 2007 whenever it is no national holiday.
    std::vector<Holiday> citizens;
    for (std::size_t i = 0; i + 1 < national.size(); ++i) {
        const sys_days between = sys_days(national[i].date) + days(1);
        if (between < CitizensHolidayInForce || sys_days(national[i + 1].date) != between + days(1))
            continue;
        if (IsIn(holidays, between))
            continue;
        if (y < SubstituteCarriedFrom && weekday(between) == Sunday)
            continue;
        citizens.push_back(Holiday { year_month_day(between), std::string(CitizensHolidayName) });
    }
    if (!citizens.empty()) {
        holidays.insert(holidays.end(), citizens.begin(), citizens.end());
        std::sort(holidays.begin(), holidays.end(), ByDate);
    }
    return holidays;
}

std::string HolidayName(year_month_day date)
{
    if (!date.ok())
        return {};
    const std::vector<Holiday> holidays = HolidaysOfYear(date.year());
    const auto found = std::lower_bound(holidays.begin(), holidays.end(), Holiday { date, {} }, ByDate);
    if (found == holidays.end() || found->date != date)
        return {};
    return found->name;
}
