#include "app/displaycheck.h"

#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// What a build and its compositor make of layer-shell.
enum class LayerShell { NotBuilt, Missing, Offered };
Q_DECLARE_METATYPE(LayerShell)

namespace {

bool (*Check(LayerShell layerShell))(std::string_view)
{
    switch (layerShell) {
    case LayerShell::NotBuilt:
        return nullptr;
    case LayerShell::Missing:
        return [](std::string_view) { return false; };
    case LayerShell::Offered:
        break;
    }
    // Only the compositor at wayland-0 offers it.
    return [](std::string_view name) { return name == "wayland-0"; };
}

bool (*PluginCheck(bool installed))()
{
    if (installed)
        return [] { return true; };
    return [] { return false; };
}

// Stands for a look at the plugin folders where the answer cannot matter: the look loads code
// the strip keeps all day.
bool PluginNotToBeLookedFor()
{
    throw std::logic_error("the Wayland plugin was looked for");
}

} // namespace

class TestDisplayCheck : public QObject
{
    Q_OBJECT

private slots:
    void waylandProblem_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("platformArgument");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<LayerShell>("layerShell");
        QTest::addColumn<QString>("problem"); // empty: none
        const QString none;
        const QString noLayerShell = u"vorure: no X display (DISPLAY is not set, no XWayland) and "
                                     "the compositor offers no layer-shell (zwlr_layer_shell_v1) "
                                     "to keep the date in its corner"_s;
        const QString noPlugin = u"vorure: no X display (DISPLAY is not set, no XWayland) and no "
                                 "Wayland platform plugin for Qt (qt6-wayland): nothing can show "
                                 "the date"_s;
        const auto notBuilt = LayerShell::NotBuilt;
        QTest::newRow("Wayland only, no plugin") << none << false << u"wayland-0"_s << none
                                                 << false << notBuilt << noPlugin;
        QTest::newRow("Wayland asked for, no plugin") << u"wayland"_s << false << u"wayland-0"_s
                                                      << none << false << notBuilt << noPlugin;
        QTest::newRow("Wayland only, plugin, compositor answers")
            << none << false << u"wayland-0"_s << none << true << notBuilt << none;
        QTest::newRow("Wayland only, plugin, nobody answers")
            << none << false << u"wayland-7"_s << none << true << notBuilt
            << u"vorure: no X display and cannot connect to Wayland display wayland-7"_s;
        QTest::newRow("XWayland there: X11 is used") << none << false << u"wayland-0"_s
                                                     << u":0"_s << false << notBuilt << none;
        QTest::newRow("no Wayland session") << none << false << none << none << false << notBuilt
                                            << none;
        QTest::newRow("another platform asked for") << u"offscreen"_s << false << u"wayland-0"_s
                                                    << none << false << notBuilt << none;
        QTest::newRow("xcb asked for: the X11 check answers") << u"xcb"_s << false
                                                              << u"wayland-0"_s << none << false
                                                              << notBuilt << none;
        QTest::newRow("-platform given") << none << true << u"wayland-0"_s << none << false
                                         << notBuilt << none;
        // A build that can keep its windows in their corner as layer surfaces.
        QTest::newRow("native build, layer-shell offered")
            << none << false << u"wayland-0"_s << none << true << LayerShell::Offered << none;
        QTest::newRow("native build, Wayland asked for, layer-shell offered")
            << u"wayland"_s << false << u"wayland-0"_s << none << true << LayerShell::Offered
            << none;
        QTest::newRow("native build, no layer-shell")
            << none << false << u"wayland-0"_s << none << true << LayerShell::Missing
            << noLayerShell;
        QTest::newRow("native build, Wayland asked for, no layer-shell")
            << u"wayland"_s << false << u"wayland-0"_s << none << true << LayerShell::Missing
            << noLayerShell;
        QTest::newRow("native build, no layer-shell, XWayland there")
            << none << false << u"wayland-0"_s << u":0"_s << true << LayerShell::Missing << none;
        QTest::newRow("native build, no plugin: the plugin is named")
            << none << false << u"wayland-0"_s << none << false << LayerShell::Missing
            << noPlugin;
        QTest::newRow("native build, nobody answers")
            << none << false << u"wayland-7"_s << none << true << LayerShell::Missing
            << u"vorure: no X display and cannot connect to Wayland display wayland-7"_s;
    }
    void waylandProblem()
    {
        QFETCH(QString, platform);
        QFETCH(bool, platformArgument);
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(bool, plugin);
        QFETCH(LayerShell, layerShell);
        QFETCH(QString, problem);
        // Here only wayland-0 answers.
        const auto onlyZeroAnswers = [](std::string_view name) { return name == "wayland-0"; };
        const std::optional<std::string> found =
            WaylandProblem(platform.toStdString(), platformArgument, wayland.toStdString(),
                           display.toStdString(), PluginCheck(plugin), onlyZeroAnswers,
                           Check(layerShell));
        QCOMPARE(QString::fromStdString(found.value_or(std::string())), problem);
    }

    void sessionPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("platformArgument");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<LayerShell>("layerShell");
        QTest::addColumn<QString>("chosen"); // empty: Qt's own choice
        const QString none;
        const QString x11 = u"xcb"_s;
        const QString native = u"wayland"_s;
        const QString wl = u"wayland-0"_s;
        using enum LayerShell;
        QTest::newRow("X11 session") << none << false << none << u":0"_s << true << Offered
                                     << none;
        QTest::newRow("XWayland, build without layer-shell") << none << false << wl << u":0"_s
                                                             << true << NotBuilt << x11;
        QTest::newRow("XWayland, compositor without layer-shell")
            << none << false << wl << u":0"_s << true << Missing << x11;
        QTest::newRow("XWayland, layer-shell offered") << none << false << wl << u":0"_s << true
                                                       << Offered << native;
        QTest::newRow("layer-shell offered, no plugin: XWayland")
            << none << false << wl << u":0"_s << false << Offered << x11;
        QTest::newRow("no XWayland, layer-shell offered") << none << false << wl << none << true
                                                          << Offered << native;
        QTest::newRow("no XWayland, no layer-shell") << none << false << wl << none << true
                                                     << Missing << none;
        QTest::newRow("platform chosen by QT_QPA_PLATFORM")
            << u"xcb"_s << false << wl << u":0"_s << true << Offered << none;
        QTest::newRow("platform chosen by -platform") << none << true << wl << u":0"_s << true
                                                      << Offered << none;
    }
    void sessionPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(bool, platformArgument);
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(bool, plugin);
        QFETCH(LayerShell, layerShell);
        QFETCH(QString, chosen);
        QCOMPARE(QString::fromStdString(SessionPlatform(platform.toStdString(), platformArgument,
                                                        wayland.toStdString(),
                                                        display.toStdString(),
                                                        PluginCheck(plugin), Check(layerShell))),
                 chosen);
    }

    void looksForTheWaylandPluginOnlyWhereItMatters_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("platformArgument");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("display");
        QTest::addColumn<LayerShell>("layerShell");
        const QString none;
        const QString wl = u"wayland-0"_s;
        using enum LayerShell;
        QTest::newRow("X11 session") << none << false << none << u":0"_s << Offered;
        QTest::newRow("XWayland, build without layer-shell") << none << false << wl << u":0"_s
                                                             << NotBuilt;
        QTest::newRow("xcb asked for") << u"xcb"_s << false << wl << none << Offered;
        QTest::newRow("-platform given") << none << true << wl << none << Offered;
        QTest::newRow("another platform asked for") << u"offscreen"_s << false << wl << none
                                                    << Offered;
    }
    void looksForTheWaylandPluginOnlyWhereItMatters()
    {
        QFETCH(QString, platform);
        QFETCH(bool, platformArgument);
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(LayerShell, layerShell);
        const auto answers = [](std::string_view) { return true; };
        QVERIFY_THROWS_NO_EXCEPTION(SessionPlatform(
            platform.toStdString(), platformArgument, wayland.toStdString(),
            display.toStdString(), &PluginNotToBeLookedFor, Check(layerShell)));
        QVERIFY_THROWS_NO_EXCEPTION(WaylandProblem(
            platform.toStdString(), platformArgument, wayland.toStdString(),
            display.toStdString(), &PluginNotToBeLookedFor, answers, Check(layerShell)));
    }

    void connectsOnlyWhereSomeoneListens()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QVERIFY(!CanConnectWaylandDisplay("wayland-0"));

        const QByteArray path = QFile::encodeName(runtime.filePath(u"wayland-0"_s));
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listening >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
        QCOMPARE(::bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof(address)),
                 0);
        QCOMPARE(::listen(listening, 1), 0);
        QVERIFY(CanConnectWaylandDisplay("wayland-0"));
        QVERIFY(CanConnectWaylandDisplay(path.toStdString()));
        QVERIFY(!CanConnectWaylandDisplay("wayland-1"));
        ::close(listening);
        QVERIFY(!CanConnectWaylandDisplay("wayland-0"));

        qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY(!CanConnectWaylandDisplay("wayland-0"));
    }

    void findsTheWaylandPluginWhereQtLooks()
    {
        QTemporaryDir plugins;
        QVERIFY(plugins.isValid());
        QVERIFY(QDir(plugins.path()).mkdir(u"platforms"_s));
        QCoreApplication::addLibraryPath(plugins.path());
        const bool installed = WaylandPlatformPluginInstalled();
        QFile plugin(plugins.filePath(u"platforms/libqwayland-generic.so"_s));
        QVERIFY(plugin.open(QIODevice::WriteOnly));
        plugin.close();
        QVERIFY(WaylandPlatformPluginInstalled());
        QCoreApplication::removeLibraryPath(plugins.path());
        QCOMPARE(WaylandPlatformPluginInstalled(), installed);
    }
};

QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_displaycheck.moc"
