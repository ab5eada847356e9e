#include "app/displaycheck.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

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
        QTest::addColumn<QString>("problem"); // empty: none
        const QString none;
        const QString noPlugin = u"vorure: no X display (DISPLAY is not set, no XWayland) and no "
                                 "Wayland platform plugin for Qt (qt6-wayland): nothing can show "
                                 "the date"_s;
        QTest::newRow("Wayland only, no plugin") << none << false << u"wayland-0"_s << none
                                                 << false << noPlugin;
        QTest::newRow("Wayland asked for, no plugin") << u"wayland"_s << false << u"wayland-0"_s
                                                      << none << false << noPlugin;
        QTest::newRow("Wayland only, plugin, compositor answers")
            << none << false << u"wayland-0"_s << none << true << none;
        QTest::newRow("Wayland only, plugin, nobody answers")
            << none << false << u"wayland-7"_s << none << true
            << u"vorure: no X display and cannot connect to Wayland display wayland-7"_s;
        QTest::newRow("XWayland there: X11 is used") << none << false << u"wayland-0"_s
                                                     << u":0"_s << false << none;
        QTest::newRow("no Wayland session") << none << false << none << none << false << none;
        QTest::newRow("another platform asked for") << u"offscreen"_s << false << u"wayland-0"_s
                                                    << none << false << none;
        QTest::newRow("xcb asked for: the X11 check answers") << u"xcb"_s << false
                                                              << u"wayland-0"_s << none << false
                                                              << none;
        QTest::newRow("-platform given") << none << true << u"wayland-0"_s << none << false
                                         << none;
    }
    void waylandProblem()
    {
        QFETCH(QString, platform);
        QFETCH(bool, platformArgument);
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(bool, plugin);
        QFETCH(QString, problem);
        // Here only wayland-0 answers.
        const auto onlyZeroAnswers = [](std::string_view name) { return name == "wayland-0"; };
        const std::optional<std::string> found =
            WaylandProblem(platform.toStdString(), platformArgument, wayland.toStdString(),
                           display.toStdString(), plugin, onlyZeroAnswers);
        QCOMPARE(QString::fromStdString(found.value_or(std::string())), problem);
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
