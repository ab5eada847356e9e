#include "ui/desktopcolorscheme.h"
#include "ui/olecolor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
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

        const QString kde = QStringLiteral("kdeglobals");
        const QString gtk3 = QStringLiteral("gtk-3.0/settings.ini");
        const QString gtk4 = QStringLiteral("gtk-4.0/settings.ini");
        QTest::newRow("KDE, Breeze Dark")
            << "KDE" << kde << QByteArray(BreezeDark) << true << QColor(32, 35, 38);
        QTest::newRow("KDE among others, Breeze Dark")
            << "ubuntu:KDE" << kde << QByteArray(BreezeDark) << true << QColor(32, 35, 38);
        QTest::newRow("KDE, Breeze") << "KDE" << kde << QByteArray(BreezeLight) << false << QColor();
        QTest::newRow("KDE, no kdeglobals") << "KDE" << QString() << QByteArray() << false << QColor();
        QTest::newRow("KDE, colours that are no colours")
            << "KDE" << kde
            << QByteArray("[Colors:Window]\nBackgroundNormal=dark\nForegroundNormal=1,2\n")
            << false << QColor();
        QTest::newRow("KDE, a colour out of range")
            << "KDE" << kde
            << QByteArray("[Colors:Window]\nBackgroundNormal=32,35,380\nForegroundNormal=252,252,252\n")
            << false << QColor();
        // kdeglobals left behind by KDE programs counts only on KDE.
        QTest::newRow("GNOME, Breeze Dark kdeglobals")
            << "GNOME" << kde << QByteArray(BreezeDark) << false << QColor();
        QTest::newRow("GNOME, GTK prefers dark")
            << "GNOME" << gtk3 << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\n")
            << true << QColor(53, 53, 53);
        QTest::newRow("XFCE, GTK 4 prefers dark (true)")
            << "XFCE" << gtk4 << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=true\n")
            << true << QColor(53, 53, 53);
        QTest::newRow("LXQt, a dark GTK theme")
            << "LXQt" << gtk3 << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n") << true
            << QColor(53, 53, 53);
        QTest::newRow("GNOME, GTK light")
            << "GNOME" << gtk3
            << QByteArray("[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=0\n")
            << false << QColor();
        QTest::newRow("prefer-dark outside its group")
            << "GNOME" << gtk3 << QByteArray("gtk-application-prefer-dark-theme=1\n") << false
            << QColor();
        QTest::newRow("no desktop named") << "" << gtk3
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\n") << false << QColor();
    }
    void schemeOfEachDesktop()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(bool, dark);
        QFETCH(QColor, window);
        QTemporaryDir configHome;
        QVERIFY(configHome.isValid());
        if (!file.isEmpty())
            WriteFile(configHome.filePath(file), contents);

        const std::optional<QPalette> palette = DesktopSchemePalette(desktop, configHome.path());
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
        const auto palette = DesktopSchemePalette(QStringLiteral("KDE"), configHome.path());
        QVERIFY(palette);
        QCOMPARE(palette->color(QPalette::Button), QColor(41, 44, 48));
        QCOMPARE(palette->color(QPalette::ButtonText), QColor(252, 252, 252));
        QCOMPARE(palette->color(QPalette::WindowText), QColor(252, 252, 252));
        QCOMPARE(palette->color(QPalette::Base), QColor(20, 22, 24));
        QCOMPARE(palette->color(QPalette::Highlight), QColor(61, 174, 233));
        QCOMPARE(palette->color(QPalette::HighlightedText), QColor(255, 255, 255));
        QCOMPARE(palette->color(QPalette::Link), QColor(29, 153, 243));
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
