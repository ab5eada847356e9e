#include "settings/settingkeys.h"
#include "strip/midnight.h"
#include "strip/stripwindow.h"
#include "datetext/eradatetext.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"
#include "ui/twips.h"

#include "brokensettings.h"
#include "settingsfixture.h"
#include "striplook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>

#include <ctime>

Q_DECLARE_METATYPE(std::error_code)

class TestStripWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstallJapaneseFontSubstitutes();
        qRegisterMetaType<std::error_code>();
    }

    void placedInCornerExactlyTheLabelsSize_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("no settings file") << QByteArray();
        QTest::newRow("designed look") << QByteArray("[FONT]\nNAME=ＭＳ Ｐゴシック\nSize=9\nBold=True\n"
                                                     "Italic=False\nBKCOLOR=-2147483647\n"
                                                     "FTCOLOR=-2147483630\n");
        QTest::newRow("large mincho") << QByteArray("[FONT]\nNAME=ＭＳ 明朝\nSize=36\nBold=False\n"
                                                    "Italic=True\n");
        QTest::newRow("fractional size") << QByteArray("[FONT]\nNAME=IPAGothic\nSize=10.5\n");
        QTest::newRow("tiny") << QByteArray("[FONT]\nSize=1\n");
    }
    void placedInCornerExactlyTheLabelsSize()
    {
        QFETCH(QByteArray, ini);
        SettingsFixture settings;
        if (!ini.isEmpty())
            settings.write(ini);

        StripWindow strip(settings.path());
        const auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
        QVERIFY(label);
        QCOMPARE(label->pos(), QPoint(0, 0));
        QCOMPARE(strip.size(), label->size());
        QCOMPARE(label->size(), label->sizeHint());

        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect window = strip.frameGeometry();
        QCOMPARE(window.x() + window.width(), screen->geometry().width());
        QCOMPARE(window.y() + window.height(),
                 screen->geometry().height() - TwipsToPixels(400, screen->logicalDotsPerInchY()));
    }

    void neverLargerThanTheScreen()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=IPAGothic\nSize=1638\nBold=True\n");
        StripWindow strip(settings.path());
        const auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
        QCOMPARE(label->font().pointSizeF(), 1638.0);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(label->width() > available.width());
        QCOMPARE(strip.size(), label->size().boundedTo(available.size()));
        QCOMPARE(strip.geometry().right(), available.right());
    }

    void showsTodayInTheStoredLook()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=ＭＳ ゴシック\nSize=12.25\nBold=False\nItalic=True\n"
                       "BKCOLOR=255\nFTCOLOR=&H00FF0000&\n");
        StripWindow strip(settings.path());
        const auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
        QCOMPARE(label->text(), QString::fromStdString(MakeEraDateText()));
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("IPAGothic"));
        QVERIFY(label->font().families().contains(QStringLiteral("ＭＳ ゴシック")));
        QCOMPARE(label->font().pointSizeF(), 12.25);
        QVERIFY(!label->font().bold());
        QVERIFY(label->font().italic());
        QCOMPARE(strip.palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!label->autoFillBackground()); // the window's colour shows behind the text
    }

    void startsInTheLookOfWhatIsReadable_data() { AddBrokenSettingsRows(); }
    void startsInTheLookOfWhatIsReadable()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, fileExists);
        QFETCH(Appearance, look);
        SettingsFixture settings;
        if (fileExists)
            settings.write(contents);

        StripWindow strip(settings.path());
        CompareStripLook(strip, look);
        if (QTest::currentTestFailed())
            return;
        // Starting up never writes the settings file.
        QCOMPARE(settings.exists(), fileExists);
        if (fileExists)
            QVERIFY(settings.contents() == contents);
    }

    void windowIsAQuietBorderlessStrip()
    {
        SettingsFixture settings;
        StripWindow strip(settings.path());
        const Qt::WindowFlags flags = strip.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(strip.testAttribute(Qt::WA_ShowWithoutActivating));
        // Found by its design name; named for what it shows wherever a window manager lists it.
        QCOMPARE(strip.objectName(), ObjectName::Form1);
        QCOMPARE(strip.windowTitle(), QStringLiteral("和暦の日付"));

        const auto *timer = strip.findChild<QTimer *>(ObjectName::Timer1);
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 60000);
        QVERIFY(timer->isActive());
    }

    void tickRenewsTextButReadsNothingAndMovesNothing()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nSize=20\nBKCOLOR=255\n");
        StripWindow strip(settings.path());
        const auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
        const QRect geometry = strip.geometry();
        const QColor back = strip.palette().color(QPalette::Window);

        // A change by hand takes effect only at the next load.
        settings.write("[FONT]\nSize=40\nBKCOLOR=65280\n");
        auto *timer = strip.findChild<QTimer *>(ObjectName::Timer1);
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(label->text(), QString::fromStdString(MakeEraDateText()));
        QCOMPARE(label->font().pointSizeF(), 20.0);
        QCOMPARE(strip.palette().color(QPalette::Window), back);
        QCOMPARE(strip.geometry(), geometry);
    }

    void doubleClickWritesColoursBackCanonically_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("back");
        QTest::addColumn<QByteArray>("fore");
        QTest::newRow("no settings file") << QByteArray() << QByteArray("BKCOLOR=-2147483647")
                                          << QByteArray("FTCOLOR=-2147483630");
        QTest::newRow("hex texts") << QByteArray("[FONT]\nBKCOLOR=&H00FF0000&\nFTCOLOR= &HFF \n")
                                   << QByteArray("BKCOLOR=16711680")
                                   << QByteArray("FTCOLOR= 255"); // the line keeps its layout
        QTest::newRow("unconvertible") << QByteArray("[FONT]\nBKCOLOR=blue\nFTCOLOR=\n")
                                       << QByteArray("BKCOLOR=-2147483647")
                                       << QByteArray("FTCOLOR=-2147483630");
        QTest::newRow("canonical already") << QByteArray("[FONT]\nBKCOLOR=12632319\nFTCOLOR=0\n")
                                           << QByteArray("BKCOLOR=12632319")
                                           << QByteArray("FTCOLOR=0");
    }
    void doubleClickWritesColoursBackCanonically()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, back);
        QFETCH(QByteArray, fore);
        SettingsFixture settings;
        if (!ini.isEmpty())
            settings.write(ini);

        StripWindow strip(settings.path());
        QSignalSpy requested(&strip, &StripWindow::settingsRequested);
        auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(requested.count(), 0); // a single click does nothing
        QCOMPARE(settings.contents(), ini);

        QTest::mouseDClick(label, Qt::LeftButton);
        QCOMPARE(requested.count(), 1);
        QVERIFY(!requested.at(0).at(0).value<std::error_code>());
        const QList<QByteArray> lines = settings.contents().split('\n');
        QVERIFY2(lines.contains(back), settings.contents().constData());
        QVERIFY2(lines.contains(fore), settings.contents().constData());
        QVERIFY(!strip.findChild<QTimer *>(ObjectName::Timer1)->isActive());
    }

    void doubleClickReportsAFailedSave()
    {
        SettingsFixture settings;
        std::filesystem::create_directory(settings.path()); // the path is a folder
        StripWindow strip(settings.path());
        QSignalSpy requested(&strip, &StripWindow::settingsRequested);
        QTest::mouseDClick(strip.findChild<QLabel *>(ObjectName::Label1), Qt::LeftButton);
        QCOMPARE(requested.count(), 1);
        QVERIFY(requested.at(0).at(0).value<std::error_code>());
        QVERIFY(std::filesystem::is_directory(settings.path()));
    }

    void timeUntilNextMidnight_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("milliseconds");
        const auto utc = [](QDate date, QTime time) { return QDateTime(date, time, QTimeZone::utc()); };
        // 23:59:59 on 30 April 2019 in Tokyo, in each way TZ can name Tokyo.
        const QDateTime lastSecondOfHeisei = utc(QDate(2019, 4, 30), QTime(14, 59, 59));
        for (const char *tokyo : {"Asia/Tokyo", ":Asia/Tokyo", "/usr/share/zoneinfo/Asia/Tokyo",
                                  "JST-9"})
            QTest::addRow("a second before, TZ=%s", tokyo) << QByteArray(tokyo)
                                                            << lastSecondOfHeisei << qint64(1100);
        QTest::newRow("just before: at least a second")
            << QByteArray("Asia/Tokyo") << utc(QDate(2019, 4, 30), QTime(14, 59, 59, 950))
            << qint64(1000);
        QTest::newRow("noon") << QByteArray("Asia/Tokyo") << utc(QDate(2026, 12, 12), QTime(3, 0))
                              << qint64(43200000 + 100);
        QTest::newRow("year end") << QByteArray("Asia/Tokyo")
                                  << utc(QDate(2019, 12, 31), QTime(14, 0)) << qint64(3600000 + 100);
        QTest::newRow("day that loses an hour") << QByteArray("America/New_York")
                                                << utc(QDate(2026, 3, 8), QTime(5, 30))
                                                << qint64(22.5 * 3600000 + 100);
        QTest::newRow("day that gains an hour: at most a day")
            << QByteArray("America/New_York") << utc(QDate(2026, 11, 1), QTime(4, 30))
            << qint64(24 * 3600000);
        QTest::newRow("unknown zone counts as UTC") << QByteArray("asia/tokyo")
                                                    << lastSecondOfHeisei
                                                    << qint64((9 * 3600 + 1) * 1000 + 100);
    }
    void timeUntilNextMidnight()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(qint64, milliseconds);
        const ZoneOfTheProcess inZone(zone);
        QCOMPARE(qint64(TimeUntilNextMidnight(TimePoint(now)).count()), milliseconds);
    }

    // Whatever TZ holds, the aim lands on the day after the one the date text shows, it is never
    // shorter than a second nor longer than a day, and nothing makes the timer spin.
    void midnightAgreesWithTheDateText_data()
    {
        QTest::addColumn<QByteArray>("zone");
        for (const char *zone : {"Asia/Tokyo", "asia/tokyo", "Asia/Tokyo ", "", "<+99>-99",
                                 "<-14>14", "Pacific/Kiritimati", "America/Adak", "EST5EDT",
                                 "/nonexistent/zone", "Europe/Dublin"})
            QTest::addRow("TZ=%s", zone) << QByteArray(zone);
    }
    void midnightAgreesWithTheDateText()
    {
        QFETCH(QByteArray, zone);
        const ZoneOfTheProcess inZone(zone);
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
        for (int hour = 0; hour < 24 * 400; hour += 7) {
            const auto now = TimePoint(start.addSecs(hour * 3600 + 59 * 60 + 17));
            const std::chrono::milliseconds aim = TimeUntilNextMidnight(now);
            QVERIFY(aim >= std::chrono::seconds(1) && aim <= std::chrono::hours(24));
            // A day longer than 24 hours is the one case the timer fires early, on the same day.
            if (aim == std::chrono::hours(24))
                continue;
            // Just past midnight it is tomorrow; just before, still today.
            const QDate today = LocalDate(now);
            QCOMPARE(LocalDate(now + aim), today.addDays(1));
            QCOMPARE(LocalDate(now + aim - std::chrono::milliseconds(150)), today);
        }
    }

private:
    // Sets TZ for this process while it lives, as the user's environment would.
    class ZoneOfTheProcess
    {
    public:
        explicit ZoneOfTheProcess(const QByteArray &zone)
            : m_previous(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
        {
            qputenv("TZ", zone);
            tzset();
        }
        ~ZoneOfTheProcess()
        {
            if (m_wasSet)
                qputenv("TZ", m_previous);
            else
                qunsetenv("TZ");
            tzset();
        }

    private:
        QByteArray m_previous;
        bool m_wasSet;
    };

    static std::chrono::system_clock::time_point TimePoint(const QDateTime &dateTime)
    {
        return std::chrono::system_clock::time_point(
            std::chrono::milliseconds(dateTime.toMSecsSinceEpoch()));
    }

    // The local date as the C library tells it, which the date text is made from.
    static QDate LocalDate(std::chrono::system_clock::time_point when)
    {
        const std::time_t seconds = std::chrono::system_clock::to_time_t(
            std::chrono::floor<std::chrono::seconds>(when));
        std::tm local{};
        localtime_r(&seconds, &local);
        return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    }
};

QTEST_MAIN(TestStripWindow)
#include "tst_stripwindow.moc"
