#include "ui/fontmapping.h"
#include "ui/olecolor.h"
#include "ui/placement.h"
#include "ui/savefailure.h"
#include "ui/translations.h"
#include "ui/twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QtTest>

class TestWindowServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }

    void twipsToPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<qreal>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("corner gap at 96 dpi") << 400 << 96.0 << 27;
        QTest::newRow("one inch") << 1440 << 96.0 << 96;
        QTest::newRow("one pixel") << 15 << 96.0 << 1;
        QTest::newRow("settings window width") << 5265 << 96.0 << 351;
        QTest::newRow("corner gap at 144 dpi") << 400 << 144.0 << 40;
        QTest::newRow("zero") << 0 << 96.0 << 0;
    }
    void twipsToPixels()
    {
        QFETCH(int, twips);
        QFETCH(qreal, dpi);
        QFETCH(int, pixels);
        QCOMPARE(TwipsToPixels(twips, dpi), pixels);
        // Back to twips lands within one pixel's worth of the design.
        QVERIFY(std::abs(PixelsToTwips(pixels, dpi) - twips) <= int(TwipsPerInch / dpi / 2) + 1);
    }

    void cornerPlacement_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("deviceEnd");
        QTest::addColumn<QPoint>("logical");
        const QRect fullHd(0, 0, 1920, 1080);
        const QMargins noFrame;
        const QMargins icewm(5, 24, 5, 5);
        const QSize strip(180, 14);
        QTest::newRow("strip, no panel") << fullHd << fullHd << 1.0 << strip << noFrame
                                         << QPoint(1920, 1053) << QPoint(1740, 1039);
        QTest::newRow("panel lower than the gap") << fullHd << QRect(0, 0, 1920, 1060) << 1.0
                                                  << strip << noFrame << QPoint(1920, 1053)
                                                  << QPoint(1740, 1039);
        QTest::newRow("40 px bottom panel") << fullHd << QRect(0, 0, 1920, 1040) << 1.0 << strip
                                            << noFrame << QPoint(1920, 1040)
                                            << QPoint(1740, 1026);
        QTest::newRow("right-hand panel") << fullHd << QRect(0, 0, 1856, 1080) << 1.0 << strip
                                          << noFrame << QPoint(1856, 1053) << QPoint(1676, 1039);
        QTest::newRow("top panel changes nothing") << fullHd << QRect(0, 30, 1920, 1050) << 1.0
                                                   << strip << noFrame << QPoint(1920, 1053)
                                                   << QPoint(1740, 1039);
        QTest::newRow("work area elsewhere is ignored") << fullHd << QRect(1920, 0, 800, 600)
                                                        << 1.0 << strip << noFrame
                                                        << QPoint(1920, 1053)
                                                        << QPoint(1740, 1039);
        QTest::newRow("settings window in its frame") << QRect(0, 0, 1280, 800)
                                                      << QRect(0, 0, 1280, 800) << 1.0
                                                      << QSize(351, 128) << icewm
                                                      << QPoint(1275, 768) << QPoint(924, 640);
        QTest::newRow("primary screen right of another") << QRect(1920, 0, 1280, 1024)
                                                         << QRect(1920, 0, 1280, 1000) << 1.0
                                                         << QSize(200, 20) << noFrame
                                                         << QPoint(3200, 997) << QPoint(3000, 977);
        // Scaled: Qt's logical screen is the device screen divided by the ratio, the gap is
        // 400 twips at the device resolution, frames are in device pixels.
        const QRect doubled(0, 0, 960, 540);
        const QRect halfAgain(0, 0, 1280, 720);
        QTest::newRow("2x settings window, odd frame") << doubled << doubled << 2.0
                                                       << QSize(351, 128) << icewm
                                                       << QPoint(1915, 1022) << QPoint(606, 383);
        QTest::newRow("2x strip") << doubled << doubled << 2.0 << QSize(141, 14) << noFrame
                                  << QPoint(1920, 1027) << QPoint(819, 499);
        QTest::newRow("1.5x strip, odd width") << halfAgain << halfAgain << 1.5 << QSize(141, 14)
                                               << noFrame << QPoint(1920, 1040)
                                               << QPoint(1138, 679);
        QTest::newRow("1.5x, 40 px panel") << halfAgain << QRect(0, 0, 1280, 693) << 1.5
                                           << QSize(141, 14) << noFrame << QPoint(1920, 1040)
                                           << QPoint(1138, 679);
        QTest::newRow("1.5x, 60 px panel") << halfAgain << QRect(0, 0, 1280, 680) << 1.5
                                           << QSize(141, 14) << noFrame << QPoint(1920, 1020)
                                           << QPoint(1138, 666);
        QTest::newRow("1.25x settings window") << QRect(0, 0, 1536, 864) << QRect(0, 0, 1536, 864)
                                               << 1.25 << QSize(351, 128) << icewm
                                               << QPoint(1915, 1042) << QPoint(1181, 705);
    }
    void cornerPlacement()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, workArea);
        QFETCH(qreal, ratio);
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, deviceEnd);
        QFETCH(QPoint, logical);
        const CornerPlacement placement = PlaceInCorner(client, frame,
                                                        ScreenArea{screen, workArea, 96.0, ratio});
        QCOMPARE(placement.deviceEnd, deviceEnd);
        QCOMPARE(placement.logical, logical);

        // As Qt rounds the logical geometry, the window never passes the corner's edges, and a
        // logical pixel further it would.
        const auto deviceEndAt = [ratio](int start, int length, int origin) {
            return origin + qRound((start - origin) * ratio) + qRound(length * ratio);
        };
        QVERIFY(deviceEndAt(logical.x(), client.width(), screen.x()) <= deviceEnd.x());
        QVERIFY(deviceEndAt(logical.y(), client.height(), screen.y()) <= deviceEnd.y());
        QVERIFY(deviceEndAt(logical.x() + 1, client.width(), screen.x()) > deviceEnd.x());
        QVERIFY(deviceEndAt(logical.y() + 1, client.height(), screen.y()) > deviceEnd.y());
    }

    void colorFromOle_data()
    {
        QTest::addColumn<qint32>("ole");
        QTest::addColumn<QColor>("color");
        QPalette palette = testPalette();
        QTest::newRow("light red, red in the low byte") << qint32(0x00C0C0FF) << QColor(255, 192, 192);
        QTest::newRow("light blue") << qint32(0x00FFC0C0) << QColor(192, 192, 255);
        QTest::newRow("black") << qint32(0) << QColor(0, 0, 0);
        QTest::newRow("white") << qint32(0x00FFFFFF) << QColor(255, 255, 255);
        QTest::newRow("window") << qint32(0x80000005) << palette.color(QPalette::Base);
        QTest::newRow("window text") << qint32(0x80000008) << palette.color(QPalette::Text);
        QTest::newRow("highlight") << qint32(0x8000000D) << palette.color(QPalette::Highlight);
        QTest::newRow("button face") << qint32(0x8000000F) << palette.color(QPalette::Button);
        QTest::newRow("button text") << qint32(0x80000012) << palette.color(QPalette::ButtonText);
        QTest::newRow("tooltip text") << qint32(0x80000017) << palette.color(QPalette::ToolTipText);
        QTest::newRow("tooltip background") << qint32(0x80000018)
                                            << palette.color(QPalette::ToolTipBase);
        QTest::newRow("desktop under dark text") << qint32(0x80000001) << QColor(0xa6, 0xca, 0xf0);
    }
    void colorFromOle()
    {
        QFETCH(qint32, ole);
        QFETCH(QColor, color);
        QCOMPARE(ColorFromOle(ole, testPalette()), color);
    }

    void desktopColorReadsUnderEveryTheme()
    {
        for (const QColor &text : {QColor(Qt::black), QColor(Qt::white), QColor(40, 40, 40),
                                   QColor(230, 230, 230)}) {
            QPalette palette = testPalette();
            palette.setColor(QPalette::ButtonText, text);
            const QColor desktop = ColorFromOle(qint32(0x80000001), palette);
            QVERIFY2(std::abs(desktop.lightness() - text.lightness()) > 100,
                     qPrintable(text.name() + " on " + desktop.name()));
        }
    }

    void systemIndicesWithoutRoleGetADefinedColor()
    {
        const QPalette palette = testPalette();
        for (const quint32 index : {25u, 31u, 0xffu}) {
            const QColor color = ColorFromOle(qint32(0x80000000u | index), palette);
            QVERIFY(color.isValid());
            QCOMPARE(color, ColorFromOle(qint32(0x80000001), palette));
        }
    }

    void oleFromColorRoundTrips_data()
    {
        QTest::addColumn<qint32>("ole");
        QTest::newRow("light red") << qint32(0x00C0C0FF);
        QTest::newRow("light blue") << qint32(0x00FFC0C0);
        QTest::newRow("mixed") << qint32(0x00123456);
        QTest::newRow("white") << qint32(0x00FFFFFF);
    }
    void oleFromColorRoundTrips()
    {
        QFETCH(qint32, ole);
        QCOMPARE(OleFromColor(ColorFromOle(ole, testPalette())), ole);
        QVERIFY(!IsSystemColor(ole));
    }

    void windowsFacesDrawWithIpaFaces_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("drawnWith");
        QTest::newRow("MS P Gothic, Japanese name") << QStringLiteral("ＭＳ Ｐゴシック")
                                                    << QStringLiteral("IPAPGothic");
        QTest::newRow("MS P Gothic") << QStringLiteral("MS PGothic") << QStringLiteral("IPAPGothic");
        QTest::newRow("MS Gothic, Japanese name") << QStringLiteral("ＭＳ ゴシック")
                                                  << QStringLiteral("IPAGothic");
        QTest::newRow("MS P Mincho, Japanese name") << QStringLiteral("ＭＳ Ｐ明朝")
                                                    << QStringLiteral("IPAPMincho");
        QTest::newRow("MS Mincho, Japanese name") << QStringLiteral("ＭＳ 明朝")
                                                  << QStringLiteral("IPAMincho");
        QTest::newRow("Meiryo") << QStringLiteral("メイリオ") << QStringLiteral("IPAPGothic");
        QTest::newRow("an installed face") << QStringLiteral("IPAGothic")
                                           << QStringLiteral("IPAGothic");
    }
    void windowsFacesDrawWithIpaFaces()
    {
        QFETCH(QString, stored);
        QFETCH(QString, drawnWith);
        const QFont font = FontFromSettings({stored.toStdString(), 10.5, true, false});
        QCOMPARE(QFontInfo(font).family(), drawnWith);
        // The stored name stays with the font; what is stored never changes.
        QVERIFY(font.families().contains(stored));
        QCOMPARE(font.pointSizeF(), 10.5);
        QVERIFY(font.bold());
        QVERIFY(!font.italic());
    }

    void saveFailureNamesFileAndReason_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no rights") << EACCES << QStringLiteral("権限");
        QTest::newRow("disk full") << ENOSPC << QStringLiteral("空き容量");
        QTest::newRow("too large") << EFBIG << QStringLiteral("大きすぎ");
        QTest::newRow("a folder") << EISDIR << QStringLiteral("フォルダー");
        QTest::newRow("read-only") << EROFS << QStringLiteral("読み取り専用");
        QTest::newRow("anything else") << EIO << QString::number(EIO);
    }
    void saveFailureNamesFileAndReason()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        const QString text = SaveFailureText("/home/user/.config/vorure/vorure.ini",
                                             std::error_code(error, std::generic_category()));
        QVERIFY(text.contains(QStringLiteral("/home/user/.config/vorure/vorure.ini")));
        QVERIFY2(text.contains(reason), qPrintable(text));
    }

    void qtDialogsSpeakJapaneseWhateverTheLocale()
    {
        QLocale::setDefault(QLocale::c());
        InstallJapaneseTranslations(*QCoreApplication::instance());
        QCOMPARE(QCoreApplication::translate("QFontDialog", "Select Font"),
                 QStringLiteral("フォントの選択"));
        QCOMPARE(QCoreApplication::translate("QColorDialog", "Select Color"),
                 QStringLiteral("色を選択"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("キャンセル"));
    }

private:
    static QPalette testPalette()
    {
        QPalette palette(QColor(200, 200, 200));
        palette.setColor(QPalette::Base, QColor(250, 250, 250));
        palette.setColor(QPalette::Text, QColor(10, 10, 10));
        palette.setColor(QPalette::ButtonText, QColor(20, 20, 20));
        palette.setColor(QPalette::Highlight, QColor(50, 100, 200));
        palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
        palette.setColor(QPalette::ToolTipText, QColor(30, 30, 30));
        return palette;
    }
};

QTEST_MAIN(TestWindowServices)
#include "tst_windowservices.moc"
