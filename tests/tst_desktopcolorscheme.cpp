#include "ui/desktopcolorscheme.h"
#include "ui/olecolor.h"
#include "platform/x11/xsettings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// What Plasma 5.27 writes into kdeglobals for Breeze Dark (its colour groups, shortened to the
// keys a palette takes, with one KDE flag and a comment as real files have them).
constexpr char BreezeDark[] = R"(# written by System Settings
[ColorEffects:Disabled]
Color=56,56,56

[Colors:Button]
BackgroundNormal=41,44,48
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=255,255,255

[Colors:Tooltip]
BackgroundNormal=41,44,48
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=20,22,24
ForegroundLink=29,153,243
ForegroundNormal=252,252,252

[Colors:Window]
BackgroundNormal[$e]=32,35,38
ForegroundNormal=252,252,252

[General]
ColorScheme=BreezeDark
)";

// Breeze, the light default, written out.
constexpr char BreezeLight[] = R"([Colors:Button]
BackgroundNormal=252,252,252
ForegroundNormal=35,38,41

[Colors:Window]
BackgroundNormal=239,240,241
ForegroundNormal=35,38,41
)";

constexpr std::int32_t DesktopColor = std::int32_t(0x80000001u);
constexpr std::int32_t ButtonTextColor = std::int32_t(0x80000012u);

void WriteFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

} // namespace

class TestDesktopColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void schemeOfEachDesktop_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("window"); // invalid: not checked
        // The theme a settings daemon publishes over XSETTINGS; "-" where none runs.
        QTest::addColumn<QByteArray>("xsettings");

        const QString kde = QStringLiteral("kdeglobals");
        const QString gtk3 = QStringLiteral("gtk-3.0/settings.ini");
        const QString gtk4 = QStringLiteral("gtk-4.0/settings.ini");
        QTest::newRow("KDE, Breeze Dark")
            << "KDE" << kde << QByteArray(BreezeDark) << true << QColor(32, 35, 38) << QByteArray("-");
        QTest::newRow("KDE among others, Breeze Dark")
            << "ubuntu:KDE" << kde << QByteArray(BreezeDark) << true << QColor(32, 35, 38) << QByteArray("-");
        QTest::newRow("KDE, Breeze") << "KDE" << kde << QByteArray(BreezeLight) << false << QColor() << QByteArray("-");
        QTest::newRow("KDE, no kdeglobals") << "KDE" << QString() << QByteArray() << false << QColor() << QByteArray("-");
        QTest::newRow("KDE, colours that are no colours")
            << "KDE" << kde
            << QByteArray("[Colors:Window]\nBackgroundNormal=dark\nForegroundNormal=1,2\n")
            << false << QColor() << QByteArray("-");
        QTest::newRow("KDE, a colour out of range")
            << "KDE" << kde
            << QByteArray("[Colors:Window]\nBackgroundNormal=32,35,380\nForegroundNormal=252,252,252\n")
            << false << QColor() << QByteArray("-");
        // kdeglobals left behind by KDE programs counts only on KDE.
        QTest::newRow("GNOME, Breeze Dark kdeglobals")
            << "GNOME" << kde << QByteArray(BreezeDark) << false << QColor() << QByteArray("-");
        QTest::newRow("GNOME, GTK prefers dark")
            << "GNOME" << gtk3 << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\n")
            << true << QColor(53, 53, 53) << QByteArray("-");
        QTest::newRow("XFCE, GTK 4 prefers dark (true)")
            << "XFCE" << gtk4 << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=true\n")
            << true << QColor(53, 53, 53) << QByteArray("-");
        QTest::newRow("LXQt, a dark GTK theme")
            << "LXQt" << gtk3 << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n") << true
            << QColor(53, 53, 53) << QByteArray("-");
        QTest::newRow("GNOME, GTK light")
            << "GNOME" << gtk3
            << QByteArray("[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=0\n")
            << false << QColor() << QByteArray("-");
        QTest::newRow("prefer-dark outside its group")
            << "GNOME" << gtk3 << QByteArray("gtk-application-prefer-dark-theme=1\n") << false
            << QColor() << QByteArray("-");
        QTest::newRow("no desktop named, GTK prefers dark") << "" << gtk3
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\n") << true
            << QColor(53, 53, 53) << QByteArray("-");
        QTest::newRow("GNOME's dark style over XSETTINGS")
            << "GNOME" << QString() << QByteArray() << true << QColor(53, 53, 53)
            << QByteArray("Adwaita-dark");
        QTest::newRow("Xfce, a dark theme over XSETTINGS")
            << "XFCE" << QString() << QByteArray() << true << QColor() << QByteArray("Greybird-dark");
        QTest::newRow("a light theme over XSETTINGS outweighs settings.ini")
            << "GNOME" << gtk3 << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\n")
            << false << QColor() << QByteArray("Adwaita");
        QTest::newRow("KDE keeps to kdeglobals")
            << "KDE" << kde << QByteArray(BreezeLight) << false << QColor()
            << QByteArray("Breeze-Dark");
    }
    void schemeOfEachDesktop()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(bool, dark);
        QFETCH(QColor, window);
        QFETCH(QByteArray, xsettings);
        QTemporaryDir configHome;
        QVERIFY(configHome.isValid());
        if (!file.isEmpty())
            WriteFile(configHome.filePath(file), contents);

        const std::optional<QPalette> palette = DesktopSchemePalette(
            desktop, configHome.path(),
            xsettings == "-" ? std::nullopt : std::optional<QByteArray>(xsettings));
        QCOMPARE(palette.has_value(), dark);
        if (!palette)
            return;
        if (window.isValid())
            QCOMPARE(palette->color(QPalette::Window), window);
        // The designed look, desktop colour under button text, reads light on dark.
        const QColor background = ColorFromOle(DesktopColor, *palette);
        const QColor text = ColorFromOle(ButtonTextColor, *palette);
        QVERIFY2(background.lightness() < 100, qPrintable(background.name()));
        QVERIFY2(text.lightness() > 200, qPrintable(text.name()));
    }

    void kdeColoursGoToTheirRoles()
    {
        QTemporaryDir configHome;
        WriteFile(configHome.filePath(QStringLiteral("kdeglobals")), BreezeDark);
        const auto palette = DesktopSchemePalette(QStringLiteral("KDE"), configHome.path(), {});
        QVERIFY(palette);
        QCOMPARE(palette->color(QPalette::Button), QColor(41, 44, 48));
        QCOMPARE(palette->color(QPalette::ButtonText), QColor(252, 252, 252));
        QCOMPARE(palette->color(QPalette::WindowText), QColor(252, 252, 252));
        QCOMPARE(palette->color(QPalette::Base), QColor(20, 22, 24));
        QCOMPARE(palette->color(QPalette::Highlight), QColor(61, 174, 233));
        QCOMPARE(palette->color(QPalette::HighlightedText), QColor(255, 255, 255));
        QCOMPARE(palette->color(QPalette::Link), QColor(29, 153, 243));
    }

    // XSETTINGS data as a settings daemon writes it, in either byte order, with an integer, a
    // colour and strings around the theme name.
    void xsettingsStringsAreFound_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value"); // "-": none
        const auto settings = [](bool bigEndian) {
            QByteArray data;
            const auto card16 = [&](quint16 value) {
                char bytes[2];
                bigEndian ? qToBigEndian(value, bytes) : qToLittleEndian(value, bytes);
                data.append(bytes, 2);
            };
            const auto card32 = [&](quint32 value) {
                char bytes[4];
                bigEndian ? qToBigEndian(value, bytes) : qToLittleEndian(value, bytes);
                data.append(bytes, 4);
            };
            const auto padded = [&](const QByteArray &bytes) {
                data.append(bytes);
                data.append(QByteArray((4 - bytes.size() % 4) % 4, '\0'));
            };
            const auto header = [&](quint8 type, const QByteArray &name) {
                data.append(char(type));
                data.append('\0');
                card16(quint16(name.size()));
                padded(name);
                card32(7); // last change
            };
            data.append(char(bigEndian ? 1 : 0));
            data.append(QByteArray(3, '\0'));
            card32(42); // serial
            card32(4);
            header(0, "Net/DoubleClickTime");
            card32(400);
            header(2, "Gtk/ColorPalette-ish");
            for (int channel = 1; channel <= 4; ++channel)
                card16(quint16(channel));
            header(1, "Net/IconThemeName");
            card32(7);
            padded("Adwaita");
            header(1, "Net/ThemeName");
            card32(12);
            padded("Adwaita-dark");
            return data;
        };
        const QByteArray little = settings(false);
        const QByteArray big = settings(true);
        QTest::newRow("little-endian") << little << QByteArray("Net/ThemeName")
                                       << QByteArray("Adwaita-dark");
        QTest::newRow("big-endian") << big << QByteArray("Net/ThemeName") << QByteArray("Adwaita-dark");
        QTest::newRow("a string before it") << little << QByteArray("Net/IconThemeName")
                                            << QByteArray("Adwaita");
        QTest::newRow("an integer is no string") << little << QByteArray("Net/DoubleClickTime")
                                                 << QByteArray("-");
        QTest::newRow("absent") << little << QByteArray("Net/CursorThemeName") << QByteArray("-");
        QTest::newRow("cut short") << little.left(little.size() - 4) << QByteArray("Net/ThemeName")
                                   << QByteArray("-");
        QTest::newRow("empty") << QByteArray() << QByteArray("Net/ThemeName") << QByteArray("-");
        QByteArray unknownType = little;
        unknownType[12] = char(9); // the first setting's type
        QTest::newRow("a type of no known size") << unknownType << QByteArray("Net/ThemeName")
                                                 << QByteArray("-");
        QByteArray huge = little;
        qToLittleEndian(quint32(0xffffffffu), huge.data() + 8); // the count
        QTest::newRow("a count past the data") << huge << QByteArray("Net/Nothing") << QByteArray("-");
    }
    void xsettingsStringsAreFound()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        const std::optional<QByteArray> found = XSettingsString(data, name);
        QCOMPARE(found.has_value(), value != "-");
        if (found)
            QCOMPARE(*found, value);
    }

    // Where Qt keeps to its own look (as the program starts it), the system colours follow the
    // desktop's scheme from the environment; where a theme plugin gives the desktop's colours,
    // they are its own.
    void systemColoursFollowTheDesktopOnlyWithoutATheme()
    {
        QTemporaryDir configHome;
        WriteFile(configHome.filePath(QStringLiteral("kdeglobals")), BreezeDark);
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP");
        const QByteArray oldHome = qgetenv("HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            qputenv("XDG_CONFIG_HOME", oldConfig);
            qputenv("XDG_CURRENT_DESKTOP", oldDesktop);
            QGuiApplication::setDesktopSettingsAware(true);
        });
        qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        const QPalette light = QGuiApplication::palette();
        QVERIFY(light.color(QPalette::Window).lightness() > 128);

        QGuiApplication::setDesktopSettingsAware(true);
        QCOMPARE(ColorFromOle(ButtonTextColor, light), light.color(QPalette::ButtonText));

        QGuiApplication::setDesktopSettingsAware(false);
        QCOMPARE(ColorFromOle(ButtonTextColor, light), QColor(252, 252, 252));
        QVERIFY(ColorFromOle(DesktopColor, light).lightness() < 100);
        // An RGB colour is the user's own and stays as it is.
        QCOMPARE(ColorFromOle(0x00C0C0FF, light), QColor(255, 192, 192));

        qputenv("XDG_CONFIG_HOME", "relative/path");
        qputenv("HOME", configHome.path().toLocal8Bit() + "/nowhere");
        QCOMPARE(ColorFromOle(ButtonTextColor, light), light.color(QPalette::ButtonText));
    }
};

QTEST_MAIN(TestDesktopColorScheme)
#include "tst_desktopcolorscheme.moc"
