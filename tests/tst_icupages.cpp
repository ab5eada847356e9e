#include <QDate>
#include <QString>
#include <QTest>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "datetext/eradateformatter.h"
#include "datetext/icupages.h"

#include "testdates.h"

using namespace Qt::StringLiterals;

namespace {

// What this process has in memory of ICU's libraries, from /proc/self/smaps: the clean pages of
// the mappings it cannot write (code and read-only data, which ReleaseIcuPages() gives back) and
// the pages it has written anywhere in them (which must stay).
struct IcuResidence
{
    long readOnlyCleanKb = 0;
    long writtenKb = 0;
};

IcuResidence ReadIcuResidence()
{
    IcuResidence residence;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool icu = false;
    bool writable = false;
    long rssKb = 0;
    while (std::getline(smaps, line)) {
        unsigned long start = 0, end = 0;
        char permissions[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, permissions) == 3) {
            const auto slash = line.rfind('/');
            icu = slash != std::string::npos && line.compare(slash + 1, 6, "libicu") == 0;
            writable = permissions[1] == 'w';
            continue;
        }
        if (!icu)
            continue;
        long kb = 0;
        if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) {
            rssKb = kb;
        } else if (std::sscanf(line.c_str(), "Anonymous: %ld kB", &kb) == 1) {
            residence.writtenKb += kb;
            if (!writable)
                residence.readOnlyCleanKb += rssKb - kb;
        }
    }
    return residence;
}

QString IcusOwnText(QDate date)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto format = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8("GGGGy年MM月dd日  EEEE"),
        icu::Locale("ja_JP@calendar=japanese"), status);
    if (U_FAILURE(status))
        return QString::fromLatin1(u_errorName(status));
    format->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    format->format(double(date.toJulianDay() - 2440588) * 86400000.0 + 43200000.0, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

} // namespace

class TestIcuPages : public QObject
{
    Q_OBJECT

private slots:
    void givesBackReadOnlyPagesAndKeepsWrittenOnes();
    void icuWorksAsBeforeOnceItsPagesAreBack_data();
    void icuWorksAsBeforeOnceItsPagesAreBack();
};

void TestIcuPages::givesBackReadOnlyPagesAndKeepsWrittenOnes()
{
    // The date text's tables and ICU's own formatter bring in code and data of all three
    // libraries.
    QVERIFY(!IcusOwnText(QDate(2026, 12, 13)).isEmpty());
    (void)EraDateFormatter().format(ToYmd(QDate(2026, 12, 13)));
    const IcuResidence before = ReadIcuResidence();
    QVERIFY2(before.readOnlyCleanKb > 0, "ICU's pages were never in memory");

    QVERIFY(ReleaseIcuPages() > 0);
    const IcuResidence after = ReadIcuResidence();

    QVERIFY2(after.readOnlyCleanKb < before.readOnlyCleanKb,
             qPrintable(u"%1 kB of ICU's read-only pages before, %2 kB after"_s
                            .arg(before.readOnlyCleanKb)
                            .arg(after.readOnlyCleanKb)));
    // Relocated pointers and ICU's variables exist nowhere but in these pages.
    QCOMPARE(after.writtenKb, before.writtenKb);
}

void TestIcuPages::icuWorksAsBeforeOnceItsPagesAreBack_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first day of Reiwa") << QDate(2019, 5, 1) << u"令和元年05月01日  水曜日"_s;
    QTest::newRow("last day of Showa") << QDate(1989, 1, 7) << u"昭和64年01月07日  土曜日"_s;
    QTest::newRow("first day of Meiji") << QDate(1868, 10, 23) << u"明治元年10月23日  金曜日"_s;
    QTest::newRow("today in the tables") << QDate(2026, 12, 13) << u"令和8年12月13日  日曜日"_s;
}

void TestIcuPages::icuWorksAsBeforeOnceItsPagesAreBack()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    ReleaseIcuPages();
    // Both read ICU afresh: the date text its tables, ICU's formatter its calendar and patterns.
    const EraDateFormatter formatter;
    QCOMPARE(QString::fromStdString(formatter.format(ToYmd(date))), expected);
    QCOMPARE(IcusOwnText(date), expected);
}

QTEST_GUILESS_MAIN(TestIcuPages)
#include "tst_icupages.moc"
