#include "settings/settingkeys.h"
#include "strip/midnight.h"
#include "strip/stripwindow.h"
#include "datetext/eradatetext.h"
#include "ui/fontmapping.h"
#include "ui/olecolor.h"
#include "ui/twips.h"

#include "settingsfixture.h"

#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>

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

        Form1 strip(settings.path());
        const auto *label = strip.findChild<QLabel *>(QStringLiteral("Label1"));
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

    void showsTodayInTheStoredLook()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=ＭＳ ゴシック\nSize=12.25\nBold=False\nItalic=True\n"
                       "BKCOLOR=255\nFTCOLOR=&H00FF0000&\n");
        Form1 strip(settings.path());
        const auto *label = strip.findChild<QLabel *>(QStringLiteral("Label1"));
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

    void badOrMissingValuesGiveTheDesignedLook_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("empty values") << QByteArray("[FONT]\nNAME=\nSize=\nBold=\nItalic=\n"
                                                    "BKCOLOR=\nFTCOLOR=\n");
        QTest::newRow("unconvertible") << QByteArray("[FONT]\nSize=big\nBold=yes\nItalic=2\n"
                                                     "BKCOLOR=blue\nFTCOLOR=&HXYZ&\n");
        QTest::newRow("out of range") << QByteArray("[FONT]\nSize=-3\nBKCOLOR=99999999999\n"
                                                    "FTCOLOR=-2147483649\n");
        QTest::newRow("zero size") << QByteArray("[FONT]\nSize=0\n");
        QTest::newRow("system colours that do not exist")
            << QByteArray("[FONT]\nBKCOLOR=&H800000FF&\nFTCOLOR=-2147483393\n");
        QTest::newRow("other section only") << QByteArray("[COLOR]\nBKCOLOR=255\nSize=40\n");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[FONT\x01\nSize=\x80\x81\n", 16);
    }
    void badOrMissingValuesGiveTheDesignedLook()
    {
        QFETCH(QByteArray, ini);
        SettingsFixture settings;
        if (!ini.isEmpty())
            settings.write(ini);

        Form1 strip(settings.path());
        const auto *label = strip.findChild<QLabel *>(QStringLiteral("Label1"));
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("IPAPGothic"));
        QVERIFY(label->font().families().contains(QString::fromUtf8(DesignedSetting::FontName)));
        QCOMPARE(label->font().pointSizeF(), DesignedSetting::FontSize);
        QCOMPARE(label->font().bold(), DesignedSetting::Bold);
        QCOMPARE(label->font().italic(), DesignedSetting::Italic);
        QCOMPARE(strip.palette().color(QPalette::Window),
                 ColorFromOle(DesignedSetting::BackColor, strip.palette()));
        QCOMPARE(label->palette().color(QPalette::WindowText),
                 ColorFromOle(DesignedSetting::ForeColor, label->palette()));
        // Starting up never writes the settings file.
        QCOMPARE(settings.exists(), !ini.isEmpty());
        if (!ini.isEmpty())
            QCOMPARE(settings.contents(), ini);
    }

    void windowIsAQuietBorderlessStrip()
    {
        SettingsFixture settings;
        Form1 strip(settings.path());
        const Qt::WindowFlags flags = strip.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(strip.testAttribute(Qt::WA_ShowWithoutActivating));

        const auto *timer = strip.findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 60000);
        QVERIFY(timer->isActive());
    }

    void tickRenewsTextButReadsNothingAndMovesNothing()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nSize=20\nBKCOLOR=255\n");
        Form1 strip(settings.path());
        const auto *label = strip.findChild<QLabel *>(QStringLiteral("Label1"));
        const QRect geometry = strip.geometry();
        const QColor back = strip.palette().color(QPalette::Window);

        // A change by hand takes effect only at the next load.
        settings.write("[FONT]\nSize=40\nBKCOLOR=65280\n");
        auto *timer = strip.findChild<QTimer *>(QStringLiteral("Timer1"));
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

        Form1 strip(settings.path());
        QSignalSpy requested(&strip, &Form1::settingsRequested);
        auto *label = strip.findChild<QLabel *>(QStringLiteral("Label1"));
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(requested.count(), 0); // a single click does nothing
        QCOMPARE(settings.contents(), ini);

        QTest::mouseDClick(label, Qt::LeftButton);
        QCOMPARE(requested.count(), 1);
        QVERIFY(!requested.at(0).at(0).value<std::error_code>());
        const QList<QByteArray> lines = settings.contents().split('\n');
        QVERIFY2(lines.contains(back), settings.contents().constData());
        QVERIFY2(lines.contains(fore), settings.contents().constData());
        QVERIFY(!strip.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
    }

    void doubleClickReportsAFailedSave()
    {
        SettingsFixture settings;
        std::filesystem::create_directory(settings.path()); // the path is a folder
        Form1 strip(settings.path());
        QSignalSpy requested(&strip, &Form1::settingsRequested);
        QTest::mouseDClick(strip.findChild<QLabel *>(QStringLiteral("Label1")), Qt::LeftButton);
        QCOMPARE(requested.count(), 1);
        QVERIFY(requested.at(0).at(0).value<std::error_code>());
        QVERIFY(std::filesystem::is_directory(settings.path()));
    }

    void timeUntilNextMidnight_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("milliseconds");
        const QTimeZone tokyo("Asia/Tokyo");
        const QTimeZone newYork("America/New_York");
        QTest::newRow("a second before") << QDateTime(QDate(2019, 4, 30), QTime(23, 59, 59), tokyo)
                                         << qint64(1000 + 100);
        QTest::newRow("at midnight") << QDateTime(QDate(2019, 5, 1), QTime(0, 0), tokyo)
                                     << qint64(86400000 + 100);
        QTest::newRow("noon") << QDateTime(QDate(2026, 12, 12), QTime(12, 0), tokyo)
                              << qint64(43200000 + 100);
        QTest::newRow("year end") << QDateTime(QDate(2019, 12, 31), QTime(23, 0), tokyo)
                                  << qint64(3600000 + 100);
        QTest::newRow("day that loses an hour")
            << QDateTime(QDate(2026, 3, 8), QTime(0, 30), newYork) << qint64(22.5 * 3600000 + 100);
        QTest::newRow("day that gains an hour")
            << QDateTime(QDate(2026, 11, 1), QTime(0, 30), newYork) << qint64(24.5 * 3600000 + 100);
    }
    void timeUntilNextMidnight()
    {
        QFETCH(QDateTime, now);
        QFETCH(qint64, milliseconds);
        QCOMPARE(qint64(TimeUntilNextMidnight(now).count()), milliseconds);
    }
};

QTEST_MAIN(TestStripWindow)
#include "tst_stripwindow.moc"
