// The strip left running for years: every midnight, month end, year end and the change of era
// shows on the strip, and renewing it tens of thousands of times costs no memory.
//
// The test's environment preloads libfaketime, which reads the time from the file named in
// FAKETIME_TIMESTAMP_FILE on every clock read; the test writes the moment it wants there. Only
// the wall clock is faked, so Qt's timers and the test's own bookkeeping run as usual.

#include "datetext/eradatetext.h"
#include "strip/stripwindow.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"

#include "settingsfixture.h"
#include "testdates.h"

#include <QDate>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <fstream>

#include <unistd.h>

namespace {

// Sets the faked wall clock to the given local date and time, standing still there. Rewritten
// in place: this process is the file's only reader, and tens of thousands of safe saves would
// each wait for the disk.
bool SetClock(QDate date, QTime time)
{
    std::ofstream file(qgetenv("FAKETIME_TIMESTAMP_FILE").toStdString(), std::ios::trunc);
    file << date.toString(Qt::ISODate).toStdString() << ' '
         << time.toString(Qt::ISODateWithMs).toStdString() << '\n';
    file.close();
    return bool(file);
}

QString EraText(QDate date)
{
    return QString::fromStdString(MakeEraDateText(ToYmd(date)));
}

// Resident memory of this process, in bytes.
qint64 ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    qint64 pages = 0;
    qint64 resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

constexpr bool BuiltWithAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
        true;
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
        true;
#    else
        false;
#    endif
#else
        false;
#endif

const QTime LastSecond(23, 59, 59);
const QTime Midnight(0, 0, 0);

} // namespace

class TestLongRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void changesAtMidnight_data();
    void changesAtMidnight();
    void growsWithItsTextInItsCorner();
    void followsEveryDayForYears();
    void renewingCostsNoMemory();

private:
    static QLabel *dateLabel(StripWindow &strip)
    {
        return strip.findChild<QLabel *>(ObjectName::Label1);
    }
    static QTimer *midnightTimer(StripWindow &strip)
    {
        return strip.findChild<QTimer *>(ObjectName::MidnightTimer);
    }
};

void TestLongRun::initTestCase()
{
    InstallJapaneseFontSubstitutes();
    if (qEnvironmentVariableIsEmpty("FAKETIME_TIMESTAMP_FILE"))
        QSKIP("run by ctest, which preloads libfaketime and names its timestamp file");
    // Proof that the clock is in the test's hands before anything relies on it.
    QVERIFY(SetClock(QDate(2001, 2, 3), QTime(4, 5, 6)));
    QCOMPARE(ToQDate(LocalDateToday()), QDate(2001, 2, 3));
    QVERIFY(SetClock(QDate(2019, 4, 25), QTime(12, 0)));
    QCOMPARE(ToQDate(LocalDateToday()), QDate(2019, 4, 25));
}

void TestLongRun::changesAtMidnight_data()
{
    QTest::addColumn<QDate>("lastDay");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("Heisei to Reiwa") << QDate(2019, 4, 30) << "平成31年04月30日  火曜日"
                                     << "令和元年05月01日  水曜日";
    QTest::newRow("first year end of Reiwa") << QDate(2019, 12, 31) << "令和元年12月31日  火曜日"
                                             << "令和2年01月01日  水曜日";
    QTest::newRow("into a leap day") << QDate(2020, 2, 28) << "令和2年02月28日  金曜日"
                                     << "令和2年02月29日  土曜日";
    QTest::newRow("out of a leap day") << QDate(2020, 2, 29) << "令和2年02月29日  土曜日"
                                       << "令和2年03月01日  日曜日";
    QTest::newRow("Showa to Heisei") << QDate(1989, 1, 7) << "昭和64年01月07日  土曜日"
                                     << "平成元年01月08日  日曜日";
}

void TestLongRun::changesAtMidnight()
{
    QFETCH(QDate, lastDay);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QVERIFY(SetClock(lastDay, QTime(12, 0)));
    SettingsFixture settings;
    StripWindow strip(settings.path());
    QTimer *minuteTimer = strip.findChild<QTimer *>(ObjectName::Timer1);
    QTimer *nextMidnight = midnightTimer(strip);
    QVERIFY(minuteTimer && nextMidnight && nextMidnight != minuteTimer);

    QVERIFY(SetClock(lastDay, LastSecond));
    QVERIFY(QMetaObject::invokeMethod(minuteTimer, "timeout"));
    QCOMPARE(dateLabel(strip)->text(), before);
    // Aimed at just past midnight, a second away on the faked clock.
    QVERIFY(nextMidnight->isActive());
    QVERIFY(nextMidnight->remainingTime() <= 1100);

    QVERIFY(SetClock(lastDay.addDays(1), QTime(0, 0, 0, 100)));
    QVERIFY(QMetaObject::invokeMethod(nextMidnight, "timeout"));
    QCOMPARE(dateLabel(strip)->text(), after);
    // And on to the midnight after.
    QVERIFY(nextMidnight->isActive());
    QVERIFY(nextMidnight->remainingTime() > 23 * 3600 * 1000);
}

void TestLongRun::growsWithItsTextInItsCorner()
{
    // 令和9年 becomes 令和10年: the text gains a digit for the rest of the era.
    QVERIFY(SetClock(QDate(2027, 12, 31), LastSecond));
    SettingsFixture settings;
    StripWindow strip(settings.path());
    const QRect before = strip.geometry();

    QVERIFY(SetClock(QDate(2028, 1, 1), Midnight));
    QVERIFY(QMetaObject::invokeMethod(midnightTimer(strip), "timeout"));
    const QLabel *label = dateLabel(strip);
    QCOMPARE(label->text(), QStringLiteral("令和10年01月01日  土曜日"));
    QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(strip.size(), label->size());
    QVERIFY(strip.width() > before.width());
    QCOMPARE(strip.geometry().right(), before.right());
    QCOMPARE(strip.geometry().bottom(), before.bottom());
}

void TestLongRun::followsEveryDayForYears()
{
    const QDate first(2018, 12, 30);
    const QDate last(2021, 1, 2);
    QVERIFY(SetClock(first, QTime(9, 0)));
    SettingsFixture settings;
    StripWindow strip(settings.path());
    QTimer *minuteTimer = strip.findChild<QTimer *>(ObjectName::Timer1);
    QTimer *nextMidnight = midnightTimer(strip);
    QVERIFY(minuteTimer && nextMidnight);
    const QLabel *label = dateLabel(strip);
    const QRect corner = strip.geometry();
    QCOMPARE(label->text(), EraText(first));

    int days = 0;
    QStringList eras;
    for (QDate day = first; day < last; day = day.addDays(1), ++days) {
        QVERIFY(SetClock(day, LastSecond));
        QVERIFY(QMetaObject::invokeMethod(minuteTimer, "timeout"));
        QCOMPARE(label->text(), EraText(day));

        const QDate next = day.addDays(1);
        QVERIFY(SetClock(next, Midnight));
        QVERIFY(QMetaObject::invokeMethod(nextMidnight, "timeout"));
        QCOMPARE(ToQDate(LocalDateToday()), next);
        QCOMPARE(label->text(), EraText(next));
        const QString era = label->text().left(2);
        if (eras.isEmpty() || eras.back() != era)
            eras << era;
        // The window fits the day's text, wider or narrower, and keeps to its corner.
        QCOMPARE(strip.size(), label->sizeHint());
        QCOMPARE(strip.geometry().right(), corner.right());
        QCOMPARE(strip.geometry().bottom(), corner.bottom());
    }
    QCOMPARE(days, int(first.daysTo(last)));
    QCOMPARE(eras, QStringList({QStringLiteral("平成"), QStringLiteral("令和")}));
    qInfo("%d midnights from %s to %s", days, qPrintable(first.toString(Qt::ISODate)),
          qPrintable(last.toString(Qt::ISODate)));
}

void TestLongRun::renewingCostsNoMemory()
{
    constexpr int WarmUpRenewals = 2000;
    constexpr int Renewals = 30000;
    // Far below what one lost label text or font per renewal would add up to.
    constexpr qint64 AllowedGrowth = 512 * 1024;

    QVERIFY(SetClock(QDate(2019, 4, 30), LastSecond));
    SettingsFixture settings;
    StripWindow strip(settings.path());
    const QLabel *label = dateLabel(strip);
    // Each renewal shows a new date, so each one sets the text and lays the label out again.
    const auto renew = [&](int i) {
        const QDate day = i % 2 == 0 ? QDate(2019, 4, 30) : QDate(2019, 5, 1);
        if (!SetClock(day, i % 2 == 0 ? LastSecond : Midnight))
            return false;
        strip.renewDateText();
        return label->text() == EraText(day);
    };

    for (int i = 0; i < WarmUpRenewals; ++i)
        QVERIFY(renew(i));
    const qint64 before = ResidentBytes();
    for (int i = 0; i < Renewals; ++i)
        QVERIFY(renew(i));
    const qint64 after = ResidentBytes();
    qInfo("resident memory %lld KiB before and %lld KiB after %d renewals", before / 1024,
          after / 1024, Renewals);
    // Freed memory waits in AddressSanitizer's quarantine; there, LeakSanitizer at exit judges.
    if (!BuiltWithAddressSanitizer)
        QVERIFY2(after - before <= AllowedGrowth,
                 qPrintable(QStringLiteral("grew by %1 KiB").arg((after - before) / 1024)));
}

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
