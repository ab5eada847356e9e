#include "ui/cornerkeeper.h"
#include "ui/cornersurface.h"
#include "ui/fontmapping.h"
#include "ui/olecolor.h"
#include "ui/placement.h"
#include "ui/placementrule.h"
#include "ui/savefailure.h"
#include "ui/translations.h"
#include "ui/twips.h"

#include "settings/settingserror.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <memory>
#include <string>

Q_DECLARE_METATYPE(std::error_code)

namespace {

// One thing that happens to a window kept in a corner: what its place is worked out from is
// (perhaps newly) known, or the window system reports where the window's client area ends; and
// whether the program moves the window in answer.
struct PlacementStep
{
    enum class Kind { Basis, Report };
    Kind kind;
    QString basis;  // for Basis: one of the bases below
    QPoint granted; // for Report
    bool moves;
};

PlacementStep Basis(const QString &name, bool moves)
{
    return {PlacementStep::Kind::Basis, name, QPoint(), moves};
}

PlacementStep Report(QPoint granted, bool moves)
{
    return {PlacementStep::Kind::Report, QString(), granted, moves};
}

PlacementBasis NamedBasis(const QString &name)
{
    PlacementBasis basis{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 96.0, 1.0,
                         QSize(180, 14), QMargins(), QSize(1920, 1080)};
    if (name == QLatin1String("smaller screen"))
        basis.screenGeometry = basis.workArea = QRect(0, 0, 1280, 800);
    else if (name == QLatin1String("panel"))
        basis.workArea = QRect(0, 0, 1920, 1040);
    else if (name == QLatin1String("scale 1.5"))
        basis.devicePixelRatio = 1.5;
    else if (name == QLatin1String("144 dpi"))
        basis.logicalDpi = 144.0;
    else if (name == QLatin1String("wider text"))
        basis.clientSize = QSize(190, 14);
    else if (name == QLatin1String("decorated"))
        basis.frame = QMargins(5, 24, 5, 5);
    else if (name == QLatin1String("KWin's output scale raised"))
        basis.announcedDesktop = QSize(960, 540);
    return basis;
}

} // namespace

Q_DECLARE_METATYPE(QList<PlacementStep>)

class TestUi : public QObject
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

    void placementRule_data()
    {
        QTest::addColumn<QList<PlacementStep>>("steps");
        // Where the rule wants the window to end, and other places a window manager may grant.
        const QPoint corner(1920, 1053);
        const QPoint centre(1050, 547);
        const QPoint offByOne(1919, 1053);

        QTest::newRow("granted where asked, then moved by the window manager")
            << QList{Basis("full HD", true), Report(corner, false), Report(centre, false)};
        QTest::newRow("put elsewhere once: corrected once")
            << QList{Basis("full HD", true), Report(offByOne, true), Report(corner, false)};
        QTest::newRow("a window manager that centres every window: one correction, no loop")
            << QList{Basis("full HD", true), Report(centre, true), Report(centre, false),
                     Report(centre, false), Report(centre, false), Report(centre, false)};
        QTest::newRow("correction granted, later a move by the user is kept")
            << QList{Basis("full HD", true), Report(centre, true), Report(corner, false),
                     Report(centre, false)};
        QTest::newRow("reports before the window is placed move nothing")
            << QList{Report(centre, false), Basis("full HD", true), Report(corner, false)};
        QTest::newRow("the same basis again moves nothing")
            << QList{Basis("full HD", true), Report(centre, true), Report(centre, false),
                     Basis("full HD", false), Report(centre, false)};
        for (const QString &change : {QStringLiteral("smaller screen"), QStringLiteral("panel"),
                                      QStringLiteral("scale 1.5"), QStringLiteral("144 dpi"),
                                      QStringLiteral("wider text"), QStringLiteral("decorated"),
                                      QStringLiteral("KWin's output scale raised")}) {
            QTest::addRow("%s: placed and corrected once more", qPrintable(change))
                << QList{Basis("full HD", true), Report(centre, true), Report(centre, false),
                         Basis(change, true), Report(centre, true), Report(centre, false),
                         Report(centre, false)};
        }
        QTest::newRow("a change and back: placed each time")
            << QList{Basis("full HD", true), Report(corner, false), Basis("scale 1.5", true),
                     Basis("full HD", true), Report(offByOne, true), Report(corner, false)};
    }
    void placementRule()
    {
        QFETCH(QList<PlacementStep>, steps);
        const QPoint wanted(1920, 1053);
        PlacementRule rule;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const PlacementStep &step = steps.at(i);
            const bool moves = step.kind == PlacementStep::Kind::Basis
                ? rule.shouldPlace(NamedBasis(step.basis))
                : rule.shouldCorrect(wanted, step.granted);
            if (moves != step.moves)
                QFAIL(qPrintable(QStringLiteral("step %1: %2 where %3 was expected")
                                     .arg(i + 1)
                                     .arg(moves ? "a move" : "no move")
                                     .arg(step.moves ? "a move" : "none")));
        }
    }

    // The work area as KWin 6 announces it after each change of output scale, as seen under
    // KWin 6.3 with XWayland on a 1920 x 1080 output: in its logical pixels times the scale that
    // held before the change, the desktop's size likewise; Qt takes it for X screen pixels.
    void announcedWorkArea_data()
    {
        QTest::addColumn<QRect>("announced");
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<bool>("largeDesktops");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("inScreenPixels"); // invalid: the announcement is taken as it is
        QTest::addColumn<QPoint>("deviceEnd"); // where a 137 x 18 strip ends
        const QRect fullHd(0, 0, 1920, 1080);
        QTest::newRow("in screen pixels") << QRect(0, 0, 1920, 1036) << QSize(1920, 1080) << false
                                          << 1.0 << QRect() << QPoint(1920, 1036);
        QTest::newRow("large desktops") << QRect(0, 0, 1920, 1036) << QSize(3840, 2160) << true
                                        << 1.0 << QRect() << QPoint(1920, 1036);
        QTest::newRow("scale 1 to 2") << QRect(0, 0, 960, 540) << QSize(960, 540) << false << 1.0
                                      << fullHd << QPoint(1920, 1053);
        QTest::newRow("scale 1 to 2, Qt scaled too")
            << QRect(0, 0, 960, 540) << QSize(960, 540) << false << 2.0 << fullHd
            << QPoint(1920, 1027);
        QTest::newRow("scale 1 to 1.5") << QRect(0, 0, 1280, 720) << QSize(1280, 720) << false
                                        << 1.0 << fullHd << QPoint(1920, 1053);
        QTest::newRow("scale 2 to 1.5, Qt scaled too")
            << QRect(0, 0, 2560, 1440) << QSize(2560, 1440) << false << 1.5 << fullHd
            << QPoint(1920, 1040);
        QTest::newRow("scale 2 to 1, 44 px panel")
            << QRect(0, 0, 3840, 2072) << QSize(3840, 2160) << false << 1.0
            << QRect(0, 0, 1920, 1036) << QPoint(1920, 1036);
        QTest::newRow("scale 1.5 to 1, left-hand panel")
            << QRect(66, 0, 2814, 1620) << QSize(2880, 1620) << false << 1.0
            << QRect(44, 0, 1876, 1080) << QPoint(1920, 1053);
    }
    void announcedWorkArea()
    {
        QFETCH(QRect, announced);
        QFETCH(QSize, desktop);
        QFETCH(bool, largeDesktops);
        QFETCH(qreal, ratio);
        QFETCH(QRect, inScreenPixels);
        QFETCH(QPoint, deviceEnd);
        const QSize root(1920, 1080);
        const std::optional<QRect> device =
            WorkAreaInScreenPixels(AnnouncedWorkArea{announced, desktop, root, largeDesktops});
        QCOMPARE(device.value_or(QRect()), inScreenPixels);

        // Placed by it as the program places its windows: against the area in Qt's logical
        // pixels, back in device pixels at the end.
        const QRect screen(QPoint(0, 0), root / ratio);
        const QRect workArea =
            DeviceToLogical(device.value_or(announced), QPoint(0, 0), ratio).intersected(screen);
        const CornerPlacement placement = PlaceInCorner(
            QSize(137, 18), QMargins(), ScreenArea{screen, workArea, 96.0, ratio});
        QCOMPARE(placement.deviceEnd, deviceEnd);
    }

    void cornerLayerMargins_data()
    {
        QTest::addColumn<qreal>("logicalDpi");
        QTest::addColumn<int>("bottom");
        QTest::newRow("96 dpi, as Qt's Wayland platform reports at every scale") << 96.0 << 27;
        QTest::newRow("120 dpi") << 120.0 << 33;
        QTest::newRow("144 dpi") << 144.0 << 40;
        QTest::newRow("192 dpi") << 192.0 << 53;
    }
    void cornerLayerMargins()
    {
        QFETCH(qreal, logicalDpi);
        QFETCH(int, bottom);
        const QMargins margins = CornerLayerMargins(logicalDpi);
        QCOMPARE(margins, QMargins(0, 0, 0, bottom));
        // The same gap as the program leaves where it places the window itself.
        const ScreenArea screen{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), logicalDpi, 1.0};
        const CornerPlacement placed = PlaceInCorner(QSize(141, 15), QMargins(), screen);
        QCOMPARE(placed.deviceEnd, QPoint(1920, 1080 - margins.bottom()));
    }

    void cornerKeeperPlacesWhereNoCompositorAnchors()
    {
        // Not on the Wayland platform: the window stays as it was and the keeper places it.
        QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        CornerKeeper keeper(&window, CornerKeeper::Frame::None);
        QVERIFY(!keeper.anchorInCorner(CornerKeyboard::None));
        QVERIFY(!window.testAttribute(Qt::WA_WState_Created));
        window.setFixedSize(141, 15);
        keeper.place();
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QCOMPARE(window.pos(),
                 PlaceInCorner(window.size(), QMargins(), AreaOfScreen(*screen)).logical);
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
    }

    // Whatever form a colour is given in (RGB, HSV, CMYK), it is kept as its RGB value, never as a system colour.
    void oleFromColorKeepsTheRgbValue_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qint32>("ole");
        QTest::newRow("red as HSV") << QColor::fromHsv(0, 255, 255) << qint32(0x000000FF);
        QTest::newRow("white as CMYK") << QColor::fromCmyk(0, 0, 0, 0) << qint32(0x00FFFFFF);
        QTest::newRow("translucent: the alpha is dropped")
            << QColor(0x12, 0x34, 0x56, 0x80) << qint32(0x00563412);
        QTest::newRow("a palette's desktop colour")
            << ColorFromOle(qint32(0x80000001), testPalette()) << qint32(0x00F0CAA6);
    }
    void oleFromColorKeepsTheRgbValue()
    {
        QFETCH(QColor, color);
        QFETCH(qint32, ole);
        QCOMPARE(OleFromColor(color), ole);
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
        const QFont font = FontFromSettings({stored.toStdString(), 10.5, false, false});
        QCOMPARE(QFontInfo(font).family(), drawnWith);
        // The stored name stays with the font; what is stored never changes.
        QVERIFY(font.families().contains(stored));
        QCOMPARE(font.pointSizeF(), 10.5);
        QVERIFY(!font.bold());
        QVERIFY(!font.italic());
    }

    // A bold Windows face is drawn from real bold outlines where a face that has them is
    // installed (the IPA faces have none, and thickened strokes smudge at small sizes); else
    // with the IPA face as before. A face the user chose is drawn as it is.
    void boldWindowsFacesDrawWithARealBold_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("realBold");
        QTest::addColumn<QString>("ipa");
        QTest::newRow("MS P Gothic, Japanese name")
            << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("Noto Sans CJK JP")
            << QStringLiteral("IPAPGothic");
        QTest::newRow("Meiryo") << QStringLiteral("Meiryo") << QStringLiteral("Noto Sans CJK JP")
                                << QStringLiteral("IPAPGothic");
        QTest::newRow("MS Gothic") << QStringLiteral("MS Gothic")
                                   << QStringLiteral("Noto Sans CJK JP") << QStringLiteral("IPAGothic");
        QTest::newRow("MS P Mincho, Japanese name")
            << QStringLiteral("ＭＳ Ｐ明朝") << QStringLiteral("Noto Serif CJK JP")
            << QStringLiteral("IPAPMincho");
        QTest::newRow("an installed face") << QStringLiteral("IPAGothic") << QStringLiteral("IPAGothic")
                                           << QStringLiteral("IPAGothic");
    }
    void boldWindowsFacesDrawWithARealBold()
    {
        QFETCH(QString, stored);
        QFETCH(QString, realBold);
        QFETCH(QString, ipa);
        const QFont font = FontFromSettings({stored.toStdString(), 9, true, false});
        const QFontInfo drawn(font);
        const bool realBoldInstalled = QFontDatabase::hasFamily(realBold);
        QCOMPARE(drawn.family(), realBoldInstalled ? realBold : ipa);
        if (realBoldInstalled && realBold != ipa)
            QCOMPARE(drawn.styleName(), QStringLiteral("Bold"));
        QVERIFY(font.families().contains(stored));
        QVERIFY(font.bold());
    }

    void saveFailureNamesFileAndReason_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<std::error_code>("error");
        QTest::addColumn<QString>("reason");
        // Whether the reason is the system's own words, the last resort.
        QTest::addColumn<bool>("systemWords");
        const QString file("/home/user/.config/vorure/vorure.ini");
        const auto posix = [](int value) {
            return std::error_code(value, std::generic_category());
        };
        const QString notRegular = QStringLiteral("通常のファイルではありません");
        QTest::newRow("no rights") << file << posix(EACCES) << QStringLiteral("権限") << false;
        QTest::newRow("not permitted") << file << posix(EPERM) << QStringLiteral("権限") << false;
        QTest::newRow("no rights, system category")
                << file << std::error_code(EACCES, std::system_category())
                << QStringLiteral("権限") << false;
        QTest::newRow("disk full") << file << posix(ENOSPC) << QStringLiteral("空き容量") << false;
        QTest::newRow("quota") << file << posix(EDQUOT) << QStringLiteral("上限") << false;
        QTest::newRow("too large") << file << posix(EFBIG) << QStringLiteral("大きすぎ") << false;
        QTest::newRow("a folder") << file << posix(EISDIR)
                                  << QStringLiteral("同じ名前のフォルダー") << false;
        QTest::newRow("read-only") << file << posix(EROFS) << QStringLiteral("読み取り専用")
                                   << false;
        QTest::newRow("no folder") << file << posix(ENOENT)
                                   << QStringLiteral("フォルダーがありません") << false;
        QTest::newRow("a file on the way") << file << posix(ENOTDIR)
                                           << QStringLiteral("フォルダーでない") << false;
        QTest::newRow("links in a loop") << file << posix(ELOOP) << QStringLiteral("循環")
                                         << false;
        QTest::newRow("name too long") << file << posix(ENAMETOOLONG)
                                       << QStringLiteral("名前が長すぎ") << false;
        QTest::newRow("busy") << file << posix(EBUSY) << QStringLiteral("使用中") << false;
        QTest::newRow("text file busy") << file << posix(ETXTBSY) << QStringLiteral("使用中")
                                        << false;
        QTest::newRow("a socket") << file << posix(ENXIO) << notRegular << false;
        QTest::newRow("a device without its driver") << file << posix(ENODEV) << notRegular
                                                     << false;
        QTest::newRow("a FIFO or a device")
                << file << std::error_code(SettingsError::NotARegularFile) << notRegular << false;
        QTest::newRow("disk error") << file << posix(EIO) << QStringLiteral("読み書き") << false;
        QTest::newRow("too many open files") << file << posix(EMFILE)
                                             << QStringLiteral("ファイルが多すぎ") << false;
        QTest::newRow("out of memory") << file << posix(ENOMEM) << QStringLiteral("メモリー")
                                       << false;
        QTest::newRow("text a file cannot hold")
                << file << std::error_code(SettingsError::UnstorableText)
                << QStringLiteral("保存できない文字") << false;
        QTest::newRow("group would be lost")
                << file << std::error_code(SettingsError::GroupWouldBeLost)
                << QStringLiteral("グループ") << false;
        QTest::newRow("no place") << QString()
                                  << std::error_code(SettingsError::NoPlaceForSettings)
                                  << QStringLiteral("場所がありません") << false;
        // Not a matter of characters, though the same errno said so once.
        QTest::newRow("a system's invalid argument")
                << file << posix(EINVAL) << QStringLiteral("（エラー番号 %1）").arg(EINVAL)
                << true;
        QTest::newRow("an error of no table")
                << file << posix(ENOLCK) << QStringLiteral("（エラー番号 %1）").arg(ENOLCK)
                << true;
    }
    void saveFailureNamesFileAndReason()
    {
        QFETCH(QString, file);
        QFETCH(std::error_code, error);
        QFETCH(QString, reason);
        QFETCH(bool, systemWords);

        const QString text = SaveFailureText(file.toStdString(), error);
        QStringList expectedStart = {QStringLiteral("設定を保存できませんでした。")};
        // No empty line where there is no file to name.
        if (!file.isEmpty())
            expectedStart << file;
        QStringList lines = text.split(u'\n');
        QCOMPARE(lines.size(), expectedStart.size() + 1);
        const QString reasonLine = lines.takeLast();
        QCOMPARE(lines, expectedStart);
        QVERIFY2(reasonLine.contains(reason), qPrintable(text));
        const QString systemText = QString::fromLocal8Bit(error.message());
        QVERIFY2(reasonLine.contains(systemText) == systemWords, qPrintable(text));
    }

    // The system's words come in the encoding of the user's locale. Japanese locales in both
    // encodings Japanese systems use are made with localedef into a folder of the test's own
    // (LOCPATH), since a test machine need not have them.
    void systemWordsAreReadInTheLocaleEncoding_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("no locks") << ENOLCK;
        QTest::newRow("overflow") << EOVERFLOW;
        QTest::newRow("invalid argument") << EINVAL;
    }
    void systemWordsAreReadInTheLocaleEncoding()
    {
        QFETCH(int, error);
        if (!m_localeFolder) {
            m_localeFolder = std::make_unique<QTemporaryDir>();
            QVERIFY(m_localeFolder->isValid());
            for (const char *encoding : {"UTF-8", "EUC-JP"}) {
                QProcess localedef;
                localedef.start(QStringLiteral("localedef"),
                                {QStringLiteral("-i"), QStringLiteral("ja_JP"),
                                 QStringLiteral("-f"), QString::fromLatin1(encoding),
                                 m_localeFolder->filePath(QStringLiteral("ja_JP.")
                                                          + QString::fromLatin1(encoding))});
                if (!localedef.waitForFinished(120000)
                    || localedef.exitStatus() != QProcess::NormalExit
                    || localedef.exitCode() != 0)
                    m_localeFolder.reset();
                if (!m_localeFolder)
                    break;
            }
        }
        if (!m_localeFolder)
            QSKIP("localedef cannot make ja_JP here (the package locales is missing)");

        const QByteArray previousLocalePath = qgetenv("LOCPATH");
        const bool hadLocalePath = qEnvironmentVariableIsSet("LOCPATH");
        const QByteArray previousLanguage = qgetenv("LANGUAGE");
        const bool hadLanguage = qEnvironmentVariableIsSet("LANGUAGE");
        const std::string previousLocale = std::setlocale(LC_ALL, nullptr);
        const auto restore = qScopeGuard([&] {
            std::setlocale(LC_ALL, previousLocale.c_str());
            if (hadLocalePath)
                qputenv("LOCPATH", previousLocalePath);
            else
                qunsetenv("LOCPATH");
            if (hadLanguage)
                qputenv("LANGUAGE", previousLanguage);
        });
        qputenv("LOCPATH", QFile::encodeName(m_localeFolder->path()));
        // It would choose the messages' language over the locale's.
        qunsetenv("LANGUAGE");

        const std::error_code code(error, std::generic_category());
        const std::filesystem::path file("/home/user/vorure/vorure.ini");
        QVERIFY(std::setlocale(LC_ALL, "ja_JP.UTF-8"));
        const QString inUtf8 = SaveFailureText(file, code);
        QVERIFY(std::setlocale(LC_ALL, "ja_JP.EUC-JP"));
        const QString inEucJp = SaveFailureText(file, code);
        // The system's words are the detail, after the program's own.
        const QString reasonInUtf8 = inUtf8.section(u'\n', 2).section(QStringLiteral("詳細: "), 1);
        const QString systemWords =
                reasonInUtf8.left(reasonInUtf8.lastIndexOf(QStringLiteral("（エラー番号")));
        const bool japanese = std::any_of(systemWords.cbegin(), systemWords.cend(), [](QChar c) {
            return c.script() == QChar::Script_Katakana || c.script() == QChar::Script_Hiragana
                || c.script() == QChar::Script_Han;
        });
        if (!japanese)
            QSKIP("the C library has no Japanese messages here (the package libc-l10n)");
        QCOMPARE(inEucJp, inUtf8);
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
    std::unique_ptr<QTemporaryDir> m_localeFolder;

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

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
