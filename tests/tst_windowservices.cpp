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

    void bottomRightPosition_data()
    {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("strip on full HD") << QSize(180, 14) << QRect(0, 0, 1920, 1080) << 27
                                          << QPoint(1740, 1039);
        QTest::newRow("large font") << QSize(900, 120) << QRect(0, 0, 1280, 1024) << 27
                                    << QPoint(380, 877);
        QTest::newRow("screen not at origin") << QSize(200, 20) << QRect(1920, 100, 1024, 768)
                                              << 27 << QPoint(2744, 821);
        QTest::newRow("wider than the screen") << QSize(1000, 20) << QRect(0, 0, 800, 600) << 27
                                               << QPoint(-200, 553);
    }
    void bottomRightPosition()
    {
        QFETCH(QSize, outer);
        QFETCH(QRect, screen);
        QFETCH(int, gap);
        QFETCH(QPoint, position);
        const QPoint placed = BottomRightPosition(outer, screen, gap);
        QCOMPARE(placed, position);
        const QRect window(placed, outer);
        QCOMPARE(window.x() + window.width(), screen.x() + screen.width());
        QCOMPARE(window.y() + window.height(), screen.y() + screen.height() - gap);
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
