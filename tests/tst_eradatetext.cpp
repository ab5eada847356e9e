#include <QDate>
#include <QString>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <stdexcept>

#include "datetext/eradateformatter.h"
#include "datetext/eradatetext.h"

#include "testdates.h"

#include <memory>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

using namespace Qt::StringLiterals;

namespace {

std::chrono::year_month_day civilDate(int yearNumber, int monthNumber, int dayNumber)
{
    return std::chrono::year_month_day(std::chrono::year(yearNumber),
                                       std::chrono::month(static_cast<unsigned>(monthNumber)),
                                       std::chrono::day(static_cast<unsigned>(dayNumber)));
}

QString textOf(std::chrono::year_month_day date)
{
    return QString::fromStdString(MakeEraDateText(date));
}

} // namespace

class TestEraDateText : public QObject
{
    Q_OBJECT

private slots:
    // The formatter reads ICU's era table and names itself; ICU's own date formatter, with the
    // same pattern, is the reference it must match: on every day of the modern eras, and on every
    // 13th day of the years 646 to 9999 that era names cover (a stride that meets every weekday
    // and day of the month).
    void matchesIcusDateFormatOnEveryDay()
    {
        UErrorCode status = U_ZERO_ERROR;
        const auto reference = std::make_unique<icu::SimpleDateFormat>(
                icu::UnicodeString::fromUTF8("GGGGy年MM月dd日  EEEE"),
                icu::Locale("ja_JP@calendar=japanese"), status);
        QVERIFY2(U_SUCCESS(status), u_errorName(status));
        reference->setTimeZone(*icu::TimeZone::getGMT());

        const EraDateFormatter formatter;
        using namespace std::chrono;
        const auto compare = [&](sys_days first, sys_days last, days stride) -> long {
        long compared = 0;
        for (sys_days day = first; day <= last; day += stride, ++compared) {
            const double noon = double(day.time_since_epoch().count()) * 86400000.0 + 43200000.0;
            icu::UnicodeString expected;
            reference->format(noon, expected);
            std::string expectedText;
            expected.toUTF8String(expectedText);
            const std::string text = formatter.format(year_month_day(day));
            if (text != expectedText) {
                qWarning("%s: %s instead of %s",
                         qPrintable(QDate::fromJulianDay(day.time_since_epoch().count() + 2440588)
                                        .toString(Qt::ISODate)),
                         text.c_str(), expectedText.c_str());
                return -1;
            }
        }
        return compared;
        };
        const sys_days modernFirst = 1868y / January / 1;
        const sys_days modernLast = 2200y / December / 31;
        QCOMPARE(compare(modernFirst, modernLast, days(1)), long((modernLast - modernFirst).count() + 1));
        const sys_days first = 646y / January / 1;
        const sys_days last = 9999y / December / 31;
        QCOMPARE(compare(first, last, days(13)), long((last - first).count() / 13 + 1));
    }

    void formatsDate_data();
    void formatsDate();
    void separatesDateAndWeekdayByTwoSpaces_data();
    void separatesDateAndWeekdayByTwoSpaces();
    void rejectsInvalidDate_data();
    void rejectsInvalidDate();
    void namesOnlyTheYearsOfTheCalendar_data();
    void namesOnlyTheYearsOfTheCalendar();
    void todayIsTheLocalDate();
};

void TestEraDateText::formatsDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    // The last day of each era and the first day of the next, whose year is written 元.
    QTest::newRow("last day of Meiji") << QDate(1912, 7, 29) << u"明治45年07月29日  月曜日"_s;
    QTest::newRow("first day of Taisho") << QDate(1912, 7, 30) << u"大正元年07月30日  火曜日"_s;
    QTest::newRow("last day of Taisho") << QDate(1926, 12, 24) << u"大正15年12月24日  金曜日"_s;
    QTest::newRow("first day of Showa") << QDate(1926, 12, 25) << u"昭和元年12月25日  土曜日"_s;
    QTest::newRow("last day of Showa") << QDate(1989, 1, 7) << u"昭和64年01月07日  土曜日"_s;
    QTest::newRow("first day of Heisei") << QDate(1989, 1, 8) << u"平成元年01月08日  日曜日"_s;
    QTest::newRow("last day of Heisei") << QDate(2019, 4, 30) << u"平成31年04月30日  火曜日"_s;
    QTest::newRow("first day of Reiwa") << QDate(2019, 5, 1) << u"令和元年05月01日  水曜日"_s;

    // Within an era the year turns on January 1st, not on the era's anniversary.
    QTest::newRow("Reiwa 1 ends") << QDate(2019, 12, 31) << u"令和元年12月31日  火曜日"_s;
    QTest::newRow("Reiwa 2 begins") << QDate(2020, 1, 1) << u"令和2年01月01日  水曜日"_s;
    QTest::newRow("Reiwa 2 anniversary") << QDate(2020, 5, 1) << u"令和2年05月01日  金曜日"_s;

    // Leap days, one of them by the 400-year rule.
    QTest::newRow("leap day 2000") << QDate(2000, 2, 29) << u"平成12年02月29日  火曜日"_s;
    QTest::newRow("leap day 2024") << QDate(2024, 2, 29) << u"令和6年02月29日  木曜日"_s;

    // Era years are not padded, months and days are; one week names every weekday.
    QTest::newRow("Sunday") << QDate(2027, 1, 3) << u"令和9年01月03日  日曜日"_s;
    QTest::newRow("Monday") << QDate(2027, 1, 4) << u"令和9年01月04日  月曜日"_s;
    QTest::newRow("Tuesday") << QDate(2027, 1, 5) << u"令和9年01月05日  火曜日"_s;
    QTest::newRow("Wednesday") << QDate(2027, 1, 6) << u"令和9年01月06日  水曜日"_s;
    QTest::newRow("Thursday") << QDate(2027, 1, 7) << u"令和9年01月07日  木曜日"_s;
    QTest::newRow("Friday") << QDate(2027, 1, 8) << u"令和9年01月08日  金曜日"_s;
    QTest::newRow("Saturday") << QDate(2027, 1, 9) << u"令和9年01月09日  土曜日"_s;
    QTest::newRow("two-digit era year") << QDate(2028, 10, 10) << u"令和10年10月10日  火曜日"_s;
    QTest::newRow("Heisei 12") << QDate(2000, 8, 19) << u"平成12年08月19日  土曜日"_s;
    QTest::newRow("Reiwa 8") << QDate(2026, 12, 12) << u"令和8年12月12日  土曜日"_s;
}

void TestEraDateText::formatsDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    QCOMPARE(textOf(ToYmd(date)), expected);
}

void TestEraDateText::separatesDateAndWeekdayByTwoSpaces_data()
{
    QTest::addColumn<QDate>("date");

    QTest::newRow("first year of an era") << QDate(2019, 5, 1);
    QTest::newRow("one-digit year, month and day") << QDate(2021, 1, 1);
    QTest::newRow("two-digit year, month and day") << QDate(2030, 12, 31);
    QTest::newRow("Showa") << QDate(1970, 6, 15);
}

void TestEraDateText::separatesDateAndWeekdayByTwoSpaces()
{
    QFETCH(QDate, date);

    const QString text = textOf(ToYmd(date));

    const QStringList halves = text.split(u"  "_s);
    QCOMPARE(halves.size(), 2);
    QVERIFY2(halves.at(0).endsWith(u'日'), qPrintable(text));
    QVERIFY2(halves.at(1).endsWith(u"曜日"_s), qPrintable(text));
    QCOMPARE(text.count(u' '), 2);
    // ICU's patterns for other locales use U+202F and U+00A0; only plain spaces belong here.
    for (const QChar character : text) {
        if (character != u' ')
            QVERIFY2(!character.isSpace(), qPrintable(text));
    }
}

void TestEraDateText::rejectsInvalidDate_data()
{
    QTest::addColumn<int>("yearNumber");
    QTest::addColumn<int>("monthNumber");
    QTest::addColumn<int>("dayNumber");

    QTest::newRow("February 29 in a common year") << 2023 << 2 << 29;
    QTest::newRow("February 29 in 1900") << 1900 << 2 << 29;
    QTest::newRow("April 31") << 2024 << 4 << 31;
    QTest::newRow("month 13") << 2024 << 13 << 1;
    QTest::newRow("day 0") << 2024 << 1 << 0;
}

void TestEraDateText::rejectsInvalidDate()
{
    QFETCH(int, yearNumber);
    QFETCH(int, monthNumber);
    QFETCH(int, dayNumber);

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             MakeEraDateText(civilDate(yearNumber, monthNumber, dayNumber)));
}

void TestEraDateText::namesOnlyTheYearsOfTheCalendar_data()
{
    QTest::addColumn<int>("yearNumber");
    QTest::addColumn<QString>("expected"); // empty: out of range

    // Before the Gregorian reform, the Julian date, as ICU's Japanese calendar counts.
    QTest::newRow("first whole year of the first era") << 646 << u"大化2年12月28日  木曜日"_s;
    QTest::newRow("year the first era began") << 645 << QString();
    QTest::newRow("year 1") << 1 << QString();
    QTest::newRow("last year") << 9999 << QStringLiteral("令和7981年12月31日  金曜日");
    QTest::newRow("year 0") << 0 << QString();
    QTest::newRow("year 10000") << 10000 << QString();
    QTest::newRow("a clock 30000 years ahead") << 32767 << QString();
    QTest::newRow("the lowest year") << -32767 << QString();
}

void TestEraDateText::namesOnlyTheYearsOfTheCalendar()
{
    QFETCH(int, yearNumber);
    QFETCH(QString, expected);

    const auto date = std::chrono::year(yearNumber) / std::chrono::December / 31;
    if (!expected.isEmpty()) {
        QCOMPARE(QString::fromStdString(MakeEraDateText(date)), expected);
    } else {
        QVERIFY_THROWS_EXCEPTION(DateOutOfRange, MakeEraDateText(date));
    }
}

void TestEraDateText::todayIsTheLocalDate()
{
    // Around midnight the date may turn between two readings; then everything is read again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDate before = QDate::currentDate();
        const std::chrono::year_month_day today = LocalDateToday();
        const std::string text = MakeEraDateText();
        if (QDate::currentDate() != before)
            continue;

        QCOMPARE(ToQDate(today), before);
        QCOMPARE(QString::fromStdString(text), textOf(ToYmd(before)));
        return;
    }
    QFAIL("the date kept turning while it was read");
}

QTEST_GUILESS_MAIN(TestEraDateText)
#include "tst_eradatetext.moc"
