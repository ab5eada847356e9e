#include <QDate>
#include <QSet>
#include <QString>
#include <QTest>

#include <chrono>

#include "datetext/equinox.h"
#include "datetext/holidays.h"

#include "testdates.h"

using namespace Qt::StringLiterals;

namespace {

QString NameOn(QDate date)
{
    return QString::fromStdString(HolidayName(ToYmd(date)));
}

} // namespace

class TestHolidays : public QObject
{
    Q_OBJECT

private slots:
    void namesTheDay_data();
    void namesTheDay();
    void goldenWeekOf2019IsTenDaysOff();
    void yearListAgreesWithTheDays_data();
    void yearListAgreesWithTheDays();
    void everyYearIsOrderedAndWhole();
    void equinoxesStayInTheirWeek();
    void nothingOutsideTheCalendar();
};

// Where the rules meet: each rule's first and last years, the single days, substitutes that
// skip a holiday, the moved days of 2020 and 2021, and equinoxes within an hour of midnight.
// An empty name is no holiday.
void TestHolidays::namesTheDay_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");

    const auto row = [](const char *tag, QDate date, const QString &name) {
        QTest::newRow(tag) << date << name;
    };

    // The Act from 1948-07-20: the days before it, even a later holiday's date, are none.
    row("1948 new year before the Act", QDate(1948, 1, 1), QString());
    row("1948 May 5 before the Act", QDate(1948, 5, 5), QString());
    row("the Act's first day", QDate(1948, 7, 20), QString());
    row("first holiday of the Act", QDate(1948, 9, 23), u"秋分の日"_s);
    row("1948 culture day", QDate(1948, 11, 3), u"文化の日"_s);
    row("1948 labour thanksgiving", QDate(1948, 11, 23), u"勤労感謝の日"_s);
    row("1949 new year", QDate(1949, 1, 1), u"元日"_s);
    row("1949 coming of age", QDate(1949, 1, 15), u"成人の日"_s);
    row("1949 vernal equinox", QDate(1949, 3, 21), u"春分の日"_s);
    row("1949 emperor's birthday", QDate(1949, 4, 29), u"天皇誕生日"_s);

    // Single days by laws of their own.
    row("1959 crown prince's wedding", QDate(1959, 4, 10), u"皇太子明仁親王の結婚の儀"_s);
    row("1989 funeral", QDate(1989, 2, 24), u"昭和天皇の大喪の礼"_s);
    row("1990 enthronement ceremony", QDate(1990, 11, 12), u"即位礼正殿の儀"_s);
    row("1993 crown prince's wedding", QDate(1993, 6, 9), u"皇太子徳仁親王の結婚の儀"_s);
    row("2019 accession", QDate(2019, 5, 1), u"即位の日"_s);
    row("2019 enthronement ceremony", QDate(2019, 10, 22), u"即位礼正殿の儀"_s);
    row("2019 day before enthronement", QDate(2019, 10, 21), QString());

    // 1966 and 1967 additions.
    row("1965 Sept 15", QDate(1965, 9, 15), QString());
    row("first respect for the aged", QDate(1966, 9, 15), u"敬老の日"_s);
    row("first sports day", QDate(1966, 10, 10), u"体育の日"_s);
    row("1966 Feb 11", QDate(1966, 2, 11), QString());
    row("first foundation day", QDate(1967, 2, 11), u"建国記念の日"_s);

    // Substitute holidays from 1973-04-12.
    row("Sunday holiday before 1973-04-12", QDate(1973, 2, 11), u"建国記念の日"_s);
    row("no substitute before 1973-04-12", QDate(1973, 2, 12), QString());
    row("first substitute", QDate(1973, 4, 30), u"振替休日"_s);
    row("1973 equinox substitute", QDate(1973, 9, 24), u"振替休日"_s);
    row("1987 May 4 substitute", QDate(1987, 5, 4), u"振替休日"_s);
    row("1999 sports day on Sunday", QDate(1999, 10, 10), u"体育の日"_s);
    row("1999 sports day substitute", QDate(1999, 10, 11), u"振替休日"_s);
    row("2018 emperor's birthday substitute", QDate(2018, 12, 24), u"振替休日"_s);
    // From 2007 the substitute is carried past the holidays that follow.
    row("2008 substitute after Children's Day", QDate(2008, 5, 6), u"振替休日"_s);
    row("2009 May 3 carried to May 6", QDate(2009, 5, 6), u"振替休日"_s);
    row("2009 May 4 stays greenery day", QDate(2009, 5, 4), u"みどりの日"_s);
    row("2021 mountain day substitute", QDate(2021, 8, 9), u"振替休日"_s);
    row("2020 emperor's birthday substitute", QDate(2020, 2, 24), u"振替休日"_s);

    // Citizens' holidays from 1985-12-27: a weekday between two national holidays.
    row("1986 May 4 a Sunday", QDate(1986, 5, 4), QString());
    row("first citizens' holiday", QDate(1988, 5, 4), u"国民の休日"_s);
    row("1991 May 4 a Saturday", QDate(1991, 5, 4), u"国民の休日"_s);
    row("1997 May 4 a Sunday", QDate(1997, 5, 4), QString());
    row("2006 May 4", QDate(2006, 5, 4), u"国民の休日"_s);
    row("2009 silver week", QDate(2009, 9, 22), u"国民の休日"_s);
    row("2015 silver week", QDate(2015, 9, 22), u"国民の休日"_s);
    row("2026 silver week", QDate(2026, 9, 22), u"国民の休日"_s);
    row("2020 Sept 22 is the equinox", QDate(2020, 9, 22), u"秋分の日"_s);

    // Renamings and moves of the emperor's birthday and greenery day.
    row("last April emperor's birthday", QDate(1988, 4, 29), u"天皇誕生日"_s);
    row("first April greenery day", QDate(1989, 4, 29), u"みどりの日"_s);
    row("first December emperor's birthday", QDate(1989, 12, 23), u"天皇誕生日"_s);
    row("1988 Dec 23", QDate(1988, 12, 23), QString());
    row("last April greenery day", QDate(2006, 4, 29), u"みどりの日"_s);
    row("first Showa day", QDate(2007, 4, 29), u"昭和の日"_s);
    row("first May greenery day", QDate(2007, 5, 4), u"みどりの日"_s);
    row("last December emperor's birthday", QDate(2018, 12, 23), u"天皇誕生日"_s);
    row("no emperor's birthday in 2019 Dec", QDate(2019, 12, 23), QString());
    row("no emperor's birthday in 2019 Feb", QDate(2019, 2, 23), QString());
    row("first February emperor's birthday", QDate(2020, 2, 23), u"天皇誕生日"_s);

    // Monday rules: coming of age and sports day from 2000, marine day and respect for the
    // aged from 2003.
    row("last Jan 15 coming of age", QDate(1999, 1, 15), u"成人の日"_s);
    row("2000 Jan 15", QDate(2000, 1, 15), QString());
    row("first Monday coming of age", QDate(2000, 1, 10), u"成人の日"_s);
    row("first Monday sports day", QDate(2000, 10, 9), u"体育の日"_s);
    row("2000 Oct 10", QDate(2000, 10, 10), QString());
    row("1995 Jul 20", QDate(1995, 7, 20), QString());
    row("first marine day", QDate(1996, 7, 20), u"海の日"_s);
    row("last Jul 20 marine day", QDate(2002, 7, 20), u"海の日"_s);
    row("first Monday marine day", QDate(2003, 7, 21), u"海の日"_s);
    row("2003 Jul 20", QDate(2003, 7, 20), QString());
    row("2002 respect for the aged on Sunday", QDate(2002, 9, 15), u"敬老の日"_s);
    row("2002 respect for the aged substitute", QDate(2002, 9, 16), u"振替休日"_s);
    row("first Monday respect for the aged", QDate(2003, 9, 15), u"敬老の日"_s);
    row("2004 Sept 15", QDate(2004, 9, 15), QString());
    row("2004 respect for the aged", QDate(2004, 9, 20), u"敬老の日"_s);
    row("2015 Aug 11", QDate(2015, 8, 11), QString());
    row("first mountain day", QDate(2016, 8, 11), u"山の日"_s);
    row("last sports day under the old name", QDate(2019, 10, 14), u"体育の日"_s);

    // The Olympic years.
    row("2020 marine day", QDate(2020, 7, 23), u"海の日"_s);
    row("2020 sports day", QDate(2020, 7, 24), u"スポーツの日"_s);
    row("2020 mountain day", QDate(2020, 8, 10), u"山の日"_s);
    row("2020 third Monday of July", QDate(2020, 7, 20), QString());
    row("2020 Aug 11", QDate(2020, 8, 11), QString());
    row("2020 second Monday of October", QDate(2020, 10, 12), QString());
    row("2021 marine day", QDate(2021, 7, 22), u"海の日"_s);
    row("2021 sports day", QDate(2021, 7, 23), u"スポーツの日"_s);
    row("2021 mountain day on Sunday", QDate(2021, 8, 8), u"山の日"_s);
    row("2021 third Monday of July", QDate(2021, 7, 19), QString());
    row("2021 Aug 11", QDate(2021, 8, 11), QString());
    row("2021 second Monday of October", QDate(2021, 10, 11), QString());
    row("2022 marine day back on Monday", QDate(2022, 7, 18), u"海の日"_s);
    row("2022 mountain day back", QDate(2022, 8, 11), u"山の日"_s);
    row("first October sports day", QDate(2022, 10, 10), u"スポーツの日"_s);

    // Equinoxes whose moment falls within an hour of midnight, Japan time: the day named and
    // the day on the other side of midnight.
    row("1960 vernal equinox 23:4x", QDate(1960, 3, 20), u"春分の日"_s);
    row("1960 Mar 21", QDate(1960, 3, 21), QString());
    row("1979 autumnal equinox 00:1x", QDate(1979, 9, 24), u"秋分の日"_s);
    row("1979 Sept 23", QDate(1979, 9, 23), QString());
    row("1983 autumnal equinox 23:4x", QDate(1983, 9, 23), u"秋分の日"_s);
    row("1983 Sept 24", QDate(1983, 9, 24), QString());
    row("1989 vernal equinox 00:2x", QDate(1989, 3, 21), u"春分の日"_s);
    row("1989 Mar 20", QDate(1989, 3, 20), QString());
    row("1993 vernal equinox 23:4x", QDate(1993, 3, 20), u"春分の日"_s);
    row("2012 autumnal equinox 23:4x", QDate(2012, 9, 22), u"秋分の日"_s);
    row("2022 vernal equinox 00:3x", QDate(2022, 3, 21), u"春分の日"_s);
    row("2022 Mar 20", QDate(2022, 3, 20), QString());
    row("2026 vernal equinox 23:4x", QDate(2026, 3, 20), u"春分の日"_s);
    row("2026 Mar 21", QDate(2026, 3, 21), QString());
    row("2041 autumnal equinox 00:2x", QDate(2041, 9, 23), u"秋分の日"_s);
    row("2045 autumnal equinox 23:3x", QDate(2045, 9, 22), u"秋分の日"_s);
    row("2074 autumnal equinox 00:0x", QDate(2074, 9, 23), u"秋分の日"_s);
    row("2074 Sept 22", QDate(2074, 9, 22), QString());
    row("2092 vernal equinox on Mar 19", QDate(2092, 3, 19), u"春分の日"_s);
    row("2092 Mar 20", QDate(2092, 3, 20), QString());
    row("2099 autumnal equinox", QDate(2099, 9, 23), u"秋分の日"_s);
}

void TestHolidays::namesTheDay()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QCOMPARE(NameOn(date), name);
}

// 2019-04-27 to 2019-05-06: a weekend, four holidays, two citizens' holidays, two more holidays
// on a weekend and a substitute, with working days on either side.
void TestHolidays::goldenWeekOf2019IsTenDaysOff()
{
    for (QDate date(2019, 4, 27); date <= QDate(2019, 5, 6); date = date.addDays(1)) {
        const bool weekend = date.dayOfWeek() >= Qt::Saturday;
        QVERIFY2(weekend || !NameOn(date).isEmpty(), qPrintable(date.toString(Qt::ISODate)));
    }
    QVERIFY(NameOn(QDate(2019, 4, 26)).isEmpty());
    QVERIFY(NameOn(QDate(2019, 5, 7)).isEmpty());
    QCOMPARE(NameOn(QDate(2019, 4, 30)), u"国民の休日"_s);
    QCOMPARE(NameOn(QDate(2019, 5, 2)), u"国民の休日"_s);
    QCOMPARE(NameOn(QDate(2019, 5, 6)), u"振替休日"_s);
}

// How many holidays a year has, and where the year list starts and ends.
void TestHolidays::yearListAgreesWithTheDays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    QTest::newRow("1947") << 1947 << 0 << QDate() << QDate();
    QTest::newRow("1948") << 1948 << 3 << QDate(1948, 9, 23) << QDate(1948, 11, 23);
    QTest::newRow("1949") << 1949 << 9 << QDate(1949, 1, 1) << QDate(1949, 11, 23);
    QTest::newRow("1989") << 1989 << 17 << QDate(1989, 1, 1) << QDate(1989, 12, 23);
    QTest::newRow("2019") << 2019 << 22 << QDate(2019, 1, 1) << QDate(2019, 11, 23);
    QTest::newRow("2020") << 2020 << 18 << QDate(2020, 1, 1) << QDate(2020, 11, 23);
    QTest::newRow("2021") << 2021 << 17 << QDate(2021, 1, 1) << QDate(2021, 11, 23);
    QTest::newRow("2027") << 2027 << 17 << QDate(2027, 1, 1) << QDate(2027, 11, 23);
}

void TestHolidays::yearListAgreesWithTheDays()
{
    QFETCH(int, year);
    QFETCH(int, count);
    QFETCH(QDate, first);
    QFETCH(QDate, last);

    const std::vector<Holiday> holidays = HolidaysOfYear(std::chrono::year(year));
    QCOMPARE(int(holidays.size()), count);
    if (count == 0)
        return;
    QCOMPARE(ToQDate(holidays.front().date), first);
    QCOMPARE(ToQDate(holidays.back().date), last);
    // The year list and the day's name tell the same story, day by day.
    std::size_t next = 0;
    for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
        const QString name = NameOn(date);
        if (next < holidays.size() && ToQDate(holidays[next].date) == date) {
            QCOMPARE(name, QString::fromStdString(holidays[next].name));
            ++next;
        } else {
            QVERIFY2(name.isEmpty(), qPrintable(date.toString(Qt::ISODate)));
        }
    }
    QCOMPARE(next, holidays.size());
}

// Over the whole range: strictly in date order, within the year, every name one the law uses,
// and from 2007 no national holiday on a Sunday left without its substitute.
void TestHolidays::everyYearIsOrderedAndWhole()
{
    const QSet<QString> names {
        u"元日"_s, u"成人の日"_s, u"建国記念の日"_s, u"天皇誕生日"_s, u"春分の日"_s,
        u"昭和の日"_s, u"憲法記念日"_s, u"みどりの日"_s, u"こどもの日"_s, u"海の日"_s,
        u"スポーツの日"_s, u"山の日"_s, u"敬老の日"_s, u"秋分の日"_s, u"体育の日"_s,
        u"文化の日"_s, u"勤労感謝の日"_s, u"振替休日"_s, u"国民の休日"_s,
        u"皇太子明仁親王の結婚の儀"_s, u"昭和天皇の大喪の礼"_s, u"即位礼正殿の儀"_s,
        u"皇太子徳仁親王の結婚の儀"_s, u"即位の日"_s,
    };
    for (int year = 1948; year <= 2200; ++year) {
        const std::vector<Holiday> holidays = HolidaysOfYear(std::chrono::year(year));
        QVERIFY2(holidays.size() >= 3 && holidays.size() <= 22, qPrintable(QString::number(year)));
        int national = 0;
        for (std::size_t i = 0; i < holidays.size(); ++i) {
            const QDate date = ToQDate(holidays[i].date);
            const QString name = QString::fromStdString(holidays[i].name);
            const QString where = date.toString(Qt::ISODate) + u' ' + name;
            QVERIFY2(date.isValid() && date.year() == year, qPrintable(where));
            QVERIFY2(names.contains(name), qPrintable(where));
            if (i > 0)
                QVERIFY2(ToQDate(holidays[i - 1].date) < date, qPrintable(where));
            if (name != u"振替休日"_s && name != u"国民の休日"_s)
                ++national;
            // From 2007 a national holiday on a Sunday always leads, through holidays, to a
            // substitute.
            if (year >= 2007 && date.dayOfWeek() == Qt::Sunday && name != u"国民の休日"_s) {
                std::size_t j = i + 1;
                while (j < holidays.size() && holidays[j].name != "振替休日"
                       && ToQDate(holidays[j].date) == ToQDate(holidays[j - 1].date).addDays(1))
                    ++j;
                QVERIFY2(j < holidays.size() && holidays[j].name == "振替休日"
                             && ToQDate(holidays[j].date) == ToQDate(holidays[j - 1].date).addDays(1),
                         qPrintable(where));
            }
        }
        if (year >= 2022)
            QVERIFY2(national == 16, qPrintable(QString::number(year)));
    }
}

// The approximation must not wander out of the equinoxes' days over the years it serves.
void TestHolidays::equinoxesStayInTheirWeek()
{
    for (int year = 1900; year <= 2150; ++year) {
        const QDate march = ToQDate(MarchEquinox(std::chrono::year(year)));
        const QDate september = ToQDate(SeptemberEquinox(std::chrono::year(year)));
        QVERIFY2(march.month() == 3 && march.day() >= 19 && march.day() <= 22,
                 qPrintable(march.toString(Qt::ISODate)));
        QVERIFY2(september.month() == 9 && september.day() >= 21 && september.day() <= 24,
                 qPrintable(september.toString(Qt::ISODate)));
    }
}

void TestHolidays::nothingOutsideTheCalendar()
{
    using namespace std::chrono;
    QVERIFY(HolidayName(2021y / February / 30).empty());
    QVERIFY(HolidayName(2021y / month(13) / 1).empty());
    QVERIFY(HolidaysOfYear(year::min()).empty());
    QVERIFY(HolidaysOfYear(year(1900)).empty());
    QVERIFY(!HolidaysOfYear(year(9999)).empty());
}

QTEST_APPLESS_MAIN(TestHolidays)
#include "tst_holidays.moc"
