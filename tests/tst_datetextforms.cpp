#include "datetext/datetextforms.h"
#include "datetext/eradatetext.h"

#include "testdates.h"

#include <QTest>

#include <stdexcept>

using namespace std::chrono;
using namespace Qt::StringLiterals;

namespace {
QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}
} // namespace

class TestDateTextForms : public QObject
{
    Q_OBJECT

private slots:
    // Where the forms can go wrong: the first year of an era (元 in the long form, 1 in the short
    // one), the days either side of each modern era change, leading zeros, the widest dates.
    void everyFormOfADate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("eraDate");
        QTest::addColumn<QString>("eraInitials");
        QTest::addColumn<QString>("westernDate");
        QTest::addColumn<QString>("isoDate");
        QTest::addColumn<QString>("withWeekday");

        QTest::newRow("an ordinary Sunday") << QDate(2026, 12, 13) << u"令和8年12月13日"_s
            << u"R8.12.13"_s << u"2026年12月13日"_s << u"2026-12-13"_s
            << u"2026年12月13日（日）"_s;
        QTest::newRow("single digits") << QDate(2027, 1, 1) << u"令和9年1月1日"_s << u"R9.1.1"_s
            << u"2027年1月1日"_s << u"2027-01-01"_s << u"2027年1月1日（金）"_s;
        QTest::newRow("last day of Heisei") << QDate(2019, 4, 30) << u"平成31年4月30日"_s
            << u"H31.4.30"_s << u"2019年4月30日"_s << u"2019-04-30"_s
            << u"2019年4月30日（火）"_s;
        QTest::newRow("first day of Reiwa") << QDate(2019, 5, 1) << u"令和元年5月1日"_s
            << u"R1.5.1"_s << u"2019年5月1日"_s << u"2019-05-01"_s << u"2019年5月1日（水）"_s;
        QTest::newRow("last day of Reiwa 1") << QDate(2019, 12, 31) << u"令和元年12月31日"_s
            << u"R1.12.31"_s << u"2019年12月31日"_s << u"2019-12-31"_s
            << u"2019年12月31日（火）"_s;
        QTest::newRow("first day of Reiwa 2") << QDate(2020, 1, 1) << u"令和2年1月1日"_s
            << u"R2.1.1"_s << u"2020年1月1日"_s << u"2020-01-01"_s << u"2020年1月1日（水）"_s;
        QTest::newRow("last day of Showa") << QDate(1989, 1, 7) << u"昭和64年1月7日"_s
            << u"S64.1.7"_s << u"1989年1月7日"_s << u"1989-01-07"_s << u"1989年1月7日（土）"_s;
        QTest::newRow("first day of Heisei") << QDate(1989, 1, 8) << u"平成元年1月8日"_s
            << u"H1.1.8"_s << u"1989年1月8日"_s << u"1989-01-08"_s << u"1989年1月8日（日）"_s;
        QTest::newRow("first day of Showa") << QDate(1926, 12, 25) << u"昭和元年12月25日"_s
            << u"S1.12.25"_s << u"1926年12月25日"_s << u"1926-12-25"_s
            << u"1926年12月25日（土）"_s;
        QTest::newRow("last day of Taisho") << QDate(1926, 12, 24) << u"大正15年12月24日"_s
            << u"T15.12.24"_s << u"1926年12月24日"_s << u"1926-12-24"_s
            << u"1926年12月24日（金）"_s;
        QTest::newRow("Meiji") << QDate(1873, 1, 1) << u"明治6年1月1日"_s << u"M6.1.1"_s
            << u"1873年1月1日"_s << u"1873-01-01"_s << u"1873年1月1日（水）"_s;
        QTest::newRow("before Meiji: no initial") << QDate(1867, 1, 1) << u"慶応3年1月1日"_s
            << QString() << u"1867年1月1日"_s << u"1867-01-01"_s << u"1867年1月1日（火）"_s;
        QTest::newRow("year 9999") << QDate(9999, 12, 31) << u"令和7981年12月31日"_s
            << u"R7981.12.31"_s << u"9999年12月31日"_s << u"9999-12-31"_s
            << u"9999年12月31日（金）"_s;
    }
    void everyFormOfADate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, eraDate);
        QFETCH(QString, eraInitials);
        QFETCH(QString, westernDate);
        QFETCH(QString, isoDate);
        QFETCH(QString, withWeekday);

        const DateTextForms &forms = SharedDateTextForms();
        const year_month_day ymd = ToYmd(date);
        QCOMPARE(text(forms.eraDate(ymd)), eraDate);
        const std::optional<std::string> initials = forms.eraInitials(ymd);
        QCOMPARE(initials.has_value(), !eraInitials.isNull());
        if (initials)
            QCOMPARE(text(*initials), eraInitials);
        QCOMPARE(text(forms.westernDate(ymd)), westernDate);
        QCOMPARE(text(forms.isoDate(ymd)), isoDate);
        QCOMPARE(text(forms.westernDateWithWeekday(ymd)), withWeekday);
        // The long era form is the strip's line without its zeros and weekday.
        const QString stripLine = text(MakeEraDateText(ymd));
        QVERIFY2(stripLine.startsWith(eraDate.section(u'年', 0, 0) + u'年'), qPrintable(stripLine));
    }

    void dayWithWeekday_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("成人の日 2027") << QDate(2027, 1, 11) << u"11日（月）"_s;
        QTest::newRow("first of a month") << QDate(2026, 11, 1) << u"1日（日）"_s;
        QTest::newRow("a Saturday") << QDate(2026, 12, 12) << u"12日（土）"_s;
    }
    void dayWithWeekday()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(text(SharedDateTextForms().dayWithWeekday(ToYmd(date))), expected);
    }

    // A month in which an era begins names both, unless the new era begins on its first day.
    void eraMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2026-12") << 2026 << 12 << u"令和8年12月"_s;
        QTest::newRow("1989-01") << 1989 << 1 << u"昭和64年・平成元年1月"_s;
        QTest::newRow("1989-02") << 1989 << 2 << u"平成元年2月"_s;
        QTest::newRow("1988-12") << 1988 << 12 << u"昭和63年12月"_s;
        QTest::newRow("2019-04") << 2019 << 4 << u"平成31年4月"_s;
        QTest::newRow("2019-05") << 2019 << 5 << u"令和元年5月"_s;
        QTest::newRow("1926-12") << 1926 << 12 << u"大正15年・昭和元年12月"_s;
        QTest::newRow("1912-07") << 1912 << 7 << u"明治45年・大正元年7月"_s;
        QTest::newRow("2020-01") << 2020 << 1 << u"令和2年1月"_s;
    }
    void eraMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, expected);
        const year_month ym{std::chrono::year(year), std::chrono::month(unsigned(month))};
        QCOMPARE(text(SharedDateTextForms().eraMonth(ym)), expected);
    }

    void weekdayNamesSundayFirst()
    {
        QStringList names;
        for (unsigned i = 0; i < 7; ++i)
            names << text(SharedDateTextForms().weekdayName(weekday(i)));
        QCOMPARE(names, QStringList({u"日"_s, u"月"_s, u"火"_s, u"水"_s, u"木"_s, u"金"_s,
                                     u"土"_s}));
    }

    void copyTexts_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("2026-12-13") << QDate(2026, 12, 13)
            << QStringList{u"令和8年12月13日  日曜日"_s, u"令和8年12月13日"_s, u"R8.12.13"_s,
                           u"2026年12月13日"_s, u"2026-12-13"_s};
        QTest::newRow("first day of Reiwa") << QDate(2019, 5, 1)
            << QStringList{u"令和元年05月01日  水曜日"_s, u"令和元年5月1日"_s, u"R1.5.1"_s,
                           u"2019年5月1日"_s, u"2019-05-01"_s};
        QTest::newRow("no initial before Meiji") << QDate(1867, 1, 1)
            << QStringList{u"慶応3年01月01日  火曜日"_s, u"慶応3年1月1日"_s, u"1867年1月1日"_s,
                           u"1867-01-01"_s};
    }
    void copyTexts()
    {
        QFETCH(QDate, date);
        QFETCH(QStringList, expected);
        QStringList texts;
        for (const std::string &copy : CopyTexts(ToYmd(date)))
            texts << text(copy);
        QCOMPARE(texts, expected);
    }

    void hoverText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no holiday") << QDate(2026, 12, 13) << u"2026年12月13日（日）"_s;
        QTest::newRow("成人の日") << QDate(2027, 1, 11) << u"2027年1月11日（月）\n成人の日"_s;
        QTest::newRow("即位の日") << QDate(2019, 5, 1) << u"2019年5月1日（水）\n即位の日"_s;
        QTest::newRow("振替休日") << QDate(2026, 5, 6) << u"2026年5月6日（水）\n振替休日"_s;
        QTest::newRow("day after a holiday") << QDate(2027, 1, 12) << u"2027年1月12日（火）"_s;
    }
    void hoverText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(text(HoverText(ToYmd(date))), expected);
    }

    void refusesWhatItCannotWrite()
    {
        const DateTextForms &forms = SharedDateTextForms();
        const year_month_day february30 = 2026y / February / 30d;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, forms.eraDate(february30));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, forms.isoDate(february30));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, forms.eraMonth(2026y / month(13)));
        QVERIFY_THROWS_EXCEPTION(DateOutOfRange, forms.eraDate(1500y / January / 1d));
        QVERIFY_THROWS_EXCEPTION(DateOutOfRange, forms.westernDate(10000y / January / 1d));
        QVERIFY_THROWS_EXCEPTION(DateOutOfRange, forms.isoDate(0y / January / 1d));
    }
};

QTEST_APPLESS_MAIN(TestDateTextForms)
#include "tst_datetextforms.moc"
