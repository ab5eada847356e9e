#include "app/alreadyrunning.h"
#include "app/singleinstance.h"
#include "settings/userfolders.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::optional<ShownWindow>)

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uid_t OtherUser = 4242;

fs::path PathOf(const QTemporaryDir &folder)
{
    return fs::path(QFile::encodeName(folder.path()).toStdString());
}

// Everything below folder, as paths relative to it.
QStringList Entries(const fs::path &folder)
{
    QStringList found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
        found << QString::fromStdString(entry.path().lexically_relative(folder).string());
    found.sort();
    return found;
}

mode_t ModeOf(const fs::path &path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Starts body in a child process running as user; the child ends with what body returns.
template<typename Body>
pid_t ForkAsUser(uid_t user, Body body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)
            ::_exit(99);
        ::_exit(body());
    }
    return child;
}

// The exit status of child, once it has ended.
int ExitStatus(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

sockaddr_un AddressOf(const fs::path &socket)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::copy(socket.native().begin(), socket.native().end(), address.sun_path);
    return address;
}

// One byte through a pipe, for a child to say that it is ready.
class ReadySignal
{
public:
    ReadySignal() { m_ok = ::pipe(m_ends) == 0; }
    ~ReadySignal()
    {
        ::close(m_ends[0]);
        ::close(m_ends[1]);
    }
    void give() { (void)::write(m_ends[1], "r", 1); }
    // False when nothing came within 10 s: a child never waits for good on a parent whose
    // test failed.
    bool await()
    {
        pollfd given {m_ends[0], POLLIN, 0};
        char byte = 0;
        return m_ok && ::poll(&given, 1, 10000) == 1 && ::read(m_ends[0], &byte, 1) == 1;
    }

private:
    int m_ends[2] = {-1, -1};
    bool m_ok = false;
};

// Sets an environment variable for the test's scope; a null value unsets it.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void onlyOneHolderAtATime()
    {
        QTemporaryDir folder;
        const fs::path lockFile = PathOf(folder) / "vorure-:0.lock";
        {
            const SingleInstance first(lockFile);
            QVERIFY(first.isFirst());
            QVERIFY(first.listeningSocket() >= 0);
            const SingleInstance second(lockFile);
            QVERIFY(!second.isFirst());
            QCOMPARE(second.listeningSocket(), -1);
        }
        // Released with its holder, as when a process ends; its socket goes with it.
        QCOMPARE(Entries(PathOf(folder)), QStringList{QStringLiteral("vorure-:0.lock")});
        const SingleInstance afterwards(lockFile);
        QVERIFY(afterwards.isFirst());
    }

    void unusableLockFileDoesNotKeepTheProgramFromRunning()
    {
        for (const fs::path &lockFile : {fs::path("/nonexistent-folder/vorure.lock"), fs::path()}) {
            const SingleInstance instance(lockFile);
            QVERIFY(instance.isFirst());
            QCOMPARE(instance.askToShow(100ms), std::nullopt);
        }
    }

    void secondStartAsksTheFirstToShow_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<std::optional<ShownWindow>>("shown");
        QTest::addColumn<int>("folderNameLength"); // 0: a short path
        QTest::addColumn<bool>("staleSocket");     // a killed holder's socket is in the way

        const std::optional<ShownWindow> strip = ShownWindow::Strip;
        const std::optional<ShownWindow> settings = ShownWindow::SettingsWindow;
        const std::optional<ShownWindow> none;
        QTest::newRow("the strip") << true << strip << 0 << false;
        QTest::newRow("the settings window") << true << settings << 0 << false;
        QTest::newRow("no answer in time") << false << none << 0 << false;
        QTest::newRow("a path longer than a socket address holds")
                << true << strip << 150 << false;
        QTest::newRow("a socket left by a killed holder") << true << settings << 0 << true;
    }
    void secondStartAsksTheFirstToShow()
    {
        QFETCH(bool, answered);
        QFETCH(std::optional<ShownWindow>, shown);
        QFETCH(int, folderNameLength);
        QFETCH(bool, staleSocket);

        QTemporaryDir base;
        fs::path folder = PathOf(base);
        if (folderNameLength > 0) {
            folder /= std::string(std::size_t(folderNameLength), 'x');
            QVERIFY(fs::create_directory(folder));
        }
        const fs::path lockFile = folder / "vorure-:0.lock";
        if (staleSocket) {
            const int leftover = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const std::string path = SingleInstance::socketFile(lockFile).native();
            std::copy(path.begin(), path.end(), address.sun_path);
            QCOMPARE(::bind(leftover, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
            ::close(leftover);
        }

        const SingleInstance first(lockFile);
        QVERIFY(first.isFirst());
        QVERIFY(first.listeningSocket() >= 0);
        const SingleInstance second(lockFile);
        QVERIFY(!second.isFirst());

        int showCalls = 0;
        std::optional<ShownWindow> heard;
        std::jthread asking([&] { heard = second.askToShow(answered ? 10s : 300ms); });
        if (answered) {
            // The request arrives when the asking thread gets to it.
            pollfd request {first.listeningSocket(), POLLIN, 0};
            QCOMPARE(::poll(&request, 1, 10000), 1);
            QVERIFY(SingleInstance::answerShowRequest(first.listeningSocket(), [&] {
                ++showCalls;
                return *shown;
            }));
        }
        asking.join();
        QCOMPARE(heard, shown);
        QCOMPARE(showCalls, answered ? 1 : 0);
        if (!answered) {
            // An asker that gave up is answered all the same, into the void, and the program
            // goes on (no SIGPIPE).
            QVERIFY(SingleInstance::answerShowRequest(first.listeningSocket(), [&] {
                ++showCalls;
                return ShownWindow::Strip;
            }));
            QCOMPARE(showCalls, 1);
        }
        // Nothing more was waiting.
        QVERIFY(!SingleInstance::answerShowRequest(first.listeningSocket(),
                                                   [] { return ShownWindow::Strip; }));
    }

    void onlyTheSameUserIsAnswered()
    {
        if (::geteuid() != 0)
            QSKIP("asking as another user needs root");
        QTemporaryDir folder;
        const fs::path lockFile = PathOf(folder) / "vorure-:0.lock";
        const fs::path socket = SingleInstance::socketFile(lockFile);
        const SingleInstance first(lockFile);
        QVERIFY(first.listeningSocket() >= 0);
        // Open to everyone, which the lock's folder never is, so that only the check of the
        // peer stands in the way.
        QCOMPARE(::chmod(folder.path().toLocal8Bit().constData(), 0755), 0);
        QCOMPARE(::chmod(socket.c_str(), 0777), 0);

        // Another user's process connects and waits for an answer; none may come.
        ReadySignal connected;
        const pid_t child = ForkAsUser(OtherUser, [&] {
            const int connection = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = AddressOf(socket);
            if (::connect(connection, reinterpret_cast<const sockaddr *>(&address),
                          sizeof(address))
                != 0)
                return 97;
            connected.give();
            char answer = 0;
            // End of file: the connection was closed unanswered.
            return ::read(connection, &answer, 1) == 0 ? 0 : 1;
        });
        QVERIFY(connected.await());
        int showCalls = 0;
        QVERIFY(SingleInstance::answerShowRequest(first.listeningSocket(), [&] {
            ++showCalls;
            return ShownWindow::Strip;
        }));
        QCOMPARE(ExitStatus(child), 0);
        QCOMPARE(showCalls, 0);
    }

    // A strip of a version that does not listen (still running after an update) holds the
    // lock: the second start gives up asking soon, not after the whole wait for an answer.
    void holderThatDoesNotListen()
    {
        QTemporaryDir folder;
        const fs::path lockFile = PathOf(folder) / "vorure-:0.lock";
        const SingleInstance first(lockFile);
        ::unlink(SingleInstance::socketFile(lockFile).c_str());
        const SingleInstance second(lockFile);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(second.askToShow(30s), std::nullopt);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    void onlyTheSameUsersStripIsHeard()
    {
        if (::geteuid() != 0)
            QSKIP("listening as another user needs root");
        QTemporaryDir folder;
        QCOMPARE(::chmod(folder.path().toLocal8Bit().constData(), 0777), 0);
        const fs::path lockFile = PathOf(folder) / "vorure-:0.lock";
        const fs::path socket = SingleInstance::socketFile(lockFile);

        // Another user's process holds the lock, listens beside it and answers at once.
        ReadySignal listening;
        ReadySignal done;
        const pid_t child = ForkAsUser(OtherUser, [&] {
            const SingleInstance holder(lockFile);
            if (!holder.isFirst() || holder.listeningSocket() < 0
                || ::chmod(socket.c_str(), 0777) != 0)
                return 97;
            listening.give();
            pollfd waiting {holder.listeningSocket(), POLLIN, 0};
            if (::poll(&waiting, 1, 10000) != 1)
                return 94;
            const int connection = ::accept(holder.listeningSocket(), nullptr, nullptr);
            if (connection < 0)
                return 96;
            // The asker may have hung up already, as it should.
            (void)::send(connection, "s", 1, MSG_NOSIGNAL);
            // Held until the asker has heard what it would hear.
            return done.await() ? 0 : 95;
        });
        QVERIFY(listening.await());

        const SingleInstance second(lockFile);
        QVERIFY(!second.isFirst());
        QCOMPARE(second.askToShow(1s), std::nullopt);
        done.give();
        QCOMPARE(ExitStatus(child), 0);
    }

    void messages_data()
    {
        QTest::addColumn<std::optional<ShownWindow>>("shown");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("text");

        const std::optional<ShownWindow> strip = ShownWindow::Strip;
        const std::optional<ShownWindow> settings = ShownWindow::SettingsWindow;
        const std::optional<ShownWindow> none;
        QTest::newRow("strip") << strip << false
                               << "vorure: already running on this display; its date strip was "
                                  "brought to the front.";
        QTest::newRow("settings window")
                << settings << false
                << "vorure: already running on this display; its settings window was brought "
                   "to the front.";
        QTest::newRow("no answer") << none << false << "vorure: already running on this display.";
        QTest::newRow("strip, Japanese")
                << strip << true
                << "vorure: この画面ではすでに動いています。日付の表示を前面に出しました。";
        QTest::newRow("settings window, Japanese")
                << settings << true
                << "vorure: この画面ではすでに動いています。設定画面を前面に出しました。";
        QTest::newRow("no answer, Japanese") << none << true
                                             << "vorure: この画面ではすでに動いています。";
    }
    void messages()
    {
        QFETCH(std::optional<ShownWindow>, shown);
        QFETCH(bool, japanese);
        QFETCH(QString, text);
        const std::string line = AlreadyRunningText(shown, japanese);
        QCOMPARE(QString::fromStdString(line), text);
        QVERIFY(line.find('\n') == std::string::npos);
    }

    void displayKey_data()
    {
        QTest::addColumn<QString>("x11");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("key");
        QTest::newRow("display 0") << ":0" << "" << ":0";
        QTest::newRow("its first screen") << ":0.0" << "" << ":0";
        QTest::newRow("its second screen") << ":0.1" << "" << ":0";
        QTest::newRow("through the unix socket") << "unix:0" << "" << ":0";
        QTest::newRow("another display") << ":1" << "" << ":1";
        QTest::newRow("a leading zero") << ":034" << "" << ":34";
        QTest::newRow("the unix protocol") << "unix/:34" << "" << ":34";
        QTest::newRow("the unix protocol and host") << "unix/unix:34.0" << "" << ":34";
        QTest::newRow("the unix protocol names the socket whatever the host")
                << "unix/host.example:34" << "" << ":34";
        // A display over TCP is another socket, which may well be another server: ssh forwards
        // displays from localhost:10 up, and most local servers do not listen on TCP at all.
        QTest::newRow("localhost over TCP") << "localhost:34" << "" << "localhost:34";
        QTest::newRow("the loopback address") << "127.0.0.1:34.0" << "" << "localhost:34";
        QTest::newRow("TCP named") << "tcp/localhost:034" << "" << "localhost:34";
        QTest::newRow("the IPv6 loopback") << "inet6/::1:34" << "" << "localhost:34";
        QTest::newRow("a host name in capitals") << "Host.Example:10.0" << ""
                                                 << "host.example:10";
        QTest::newRow("over the network") << "host.example:10.0" << "" << "host.example:10";
        QTest::newRow("XWayland beside Wayland") << ":0" << "wayland-0" << ":0";
        QTest::newRow("Wayland alone") << "" << "wayland-0" << "wayland-0";
        QTest::newRow("a socket path") << "/tmp/launch/org.x:0" << "" << "_tmp_launch_org.x:0";
        QTest::newRow("no display number") << "host:" << "" << "host:";
        QTest::newRow("not a number") << ":x" << "" << ":x";
        QTest::newRow("a screen without a number") << ":3." << "" << ":3.";
    }
    void displayKey()
    {
        QFETCH(QString, x11);
        QFETCH(QString, wayland);
        QFETCH(QString, key);
        QCOMPARE(QString::fromStdString(
                         SingleInstance::displayKey(x11.toStdString(), wayland.toStdString())),
                 key);
    }

    void lockFolder_data()
    {
        QTest::addColumn<QString>("runtime"); // under a fresh folder; "" for unset
        QTest::addColumn<int>("runtimeMode"); // 0: does not exist
        QTest::addColumn<bool>("runtimeOwnedByOther");
        QTest::addColumn<QString>("home");    // "" for none
        QTest::addColumn<bool>("homeExists");
        QTest::addColumn<QString>("cache");   // "" for none
        QTest::addColumn<bool>("cacheExists");
        QTest::addColumn<bool>("cacheVorureOwnedByOther");
        QTest::addColumn<QString>("expected"); // "" for no lock at all
        QTest::addColumn<QStringList>("made"); // what the choice made

        const QStringList nothing;
        const QStringList vorure = {QStringLiteral("home/.cache/vorure")};
        QTest::newRow("private runtime folder")
                << "run" << 0700 << false << "home" << true << "home/.cache" << true << false
                << "run" << nothing;
        QTest::newRow("runtime folder others may enter")
                << "run" << 0755 << false << "home" << true << "home/.cache" << true << false
                << "home/.cache/vorure" << vorure;
        QTest::newRow("runtime folder another user made")
                << "run" << 0700 << true << "home" << true << "home/.cache" << true << false
                << "home/.cache/vorure" << vorure;
        QTest::newRow("no runtime folder") << "" << 0 << false << "home" << true << "home/.cache"
                                           << true << false << "home/.cache/vorure" << vorure;
        QTest::newRow("runtime folder missing")
                << "gone" << 0 << false << "home" << true << "home/.cache" << true << false
                << "home/.cache/vorure" << vorure;
        QTest::newRow("cache folder another user made")
                << "" << 0 << false << "home" << true << "home/.cache" << true << true << ""
                << nothing;
        QTest::newRow("no folder of the user's own")
                << "" << 0 << false << "" << false << "" << false << false << "" << nothing;
        QTest::newRow("cache folder missing in the home")
                << "" << 0 << false << "home" << true << "home/.cache" << false << false
                << "home/.cache/vorure"
                << QStringList{QStringLiteral("home/.cache"), QStringLiteral("home/.cache/vorure")};
        QTest::newRow("cache folder deep in the home")
                << "" << 0 << false << "home" << true << "home/a/b" << false << false
                << "home/a/b/vorure"
                << QStringList{QStringLiteral("home/a"), QStringLiteral("home/a/b"),
                               QStringLiteral("home/a/b/vorure")};
        QTest::newRow("a home that does not exist")
                << "" << 0 << false << "home" << false << "home/.cache" << false << false << ""
                << nothing;
        QTest::newRow("cache folder missing outside the home")
                << "" << 0 << false << "home" << true << "elsewhere/cache" << false << false
                << "" << nothing;
        QTest::newRow("cache folder outside the home")
                << "" << 0 << false << "home" << true << "elsewhere" << true << false
                << "elsewhere/vorure" << QStringList{QStringLiteral("elsewhere/vorure")};
    }
    void lockFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(int, runtimeMode);
        QFETCH(bool, runtimeOwnedByOther);
        QFETCH(QString, home);
        QFETCH(bool, homeExists);
        QFETCH(QString, cache);
        QFETCH(bool, cacheExists);
        QFETCH(bool, cacheVorureOwnedByOther);
        QFETCH(QString, expected);
        QFETCH(QStringList, made);
        if ((runtimeOwnedByOther || cacheVorureOwnedByOther) && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");

        QTemporaryDir tree;
        const fs::path base = PathOf(tree);
        const auto at = [&base](const QString &name) {
            return name.isEmpty() ? fs::path() : base / name.toStdString();
        };
        if (runtimeMode != 0) {
            QVERIFY(fs::create_directories(at(runtime)));
            QCOMPARE(::chmod(at(runtime).c_str(), mode_t(runtimeMode)), 0);
            if (runtimeOwnedByOther)
                QCOMPARE(::chown(at(runtime).c_str(), OtherUser, OtherUser), 0);
        }
        if (homeExists)
            QVERIFY(fs::create_directories(at(home)));
        if (cacheExists)
            QVERIFY(fs::create_directories(at(cache)));
        if (cacheVorureOwnedByOther) {
            const fs::path vorure = at(cache) / "vorure";
            QVERIFY(fs::create_directories(vorure));
            QCOMPARE(::chmod(vorure.c_str(), 0777), 0);
            QCOMPARE(::chown(vorure.c_str(), OtherUser, OtherUser), 0);
        }
        QStringList before = Entries(base);

        UserFolders folders;
        folders.runtimeFolder = at(runtime);
        folders.home = at(home);
        folders.cacheHome = at(cache);
        const fs::path folder = SingleInstance::lockFolder(folders);
        QCOMPARE(QString::fromStdString(folder.string()),
                 QString::fromStdString(at(expected).string()));
        QStringList after = before + made;
        after.sort();
        QCOMPARE(Entries(base), after);
        for (const QString &name : made)
            QCOMPARE(ModeOf(at(name)), mode_t(0700));
        if (!folder.empty()) {
            struct stat status {};
            QCOMPARE(::stat(folder.c_str(), &status), 0);
            QCOMPARE(status.st_uid, ::geteuid());
            QCOMPARE(status.st_mode & mode_t(S_IWGRP | S_IWOTH), mode_t(0));
        }
    }

    void defaultLockFileIsNeverInTheCurrentFolder()
    {
        QTemporaryDir home;
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", QByteArray());
        const ScopedEnvironment cache("XDG_CACHE_HOME", QByteArray());
        const ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
        const ScopedEnvironment display("DISPLAY", ":5.0");
        const fs::path lockFile = SingleInstance::defaultLockFile();
        QCOMPARE(lockFile, PathOf(home) / ".cache/vorure/vorure-:5.lock");
        qputenv("DISPLAY", ":5");
        QCOMPARE(SingleInstance::defaultLockFile(), lockFile);
        qputenv("DISPLAY", "unix/:05");
        QCOMPARE(SingleInstance::defaultLockFile(), lockFile);
        qputenv("DISPLAY", ":6");
        QVERIFY(SingleInstance::defaultLockFile() != lockFile);
    }

    // The home's name is bytes, not text: a name that is not UTF-8 is used as it is, and no
    // folder of a name made up from it appears beside it.
    void homeNamedInBytesThatAreNotUtf8()
    {
        QTemporaryDir base;
        const fs::path home = PathOf(base) / "h\xe9me";
        QVERIFY(fs::create_directory(home));
        // QTemporaryDir cannot name it to remove it.
        const auto removeHome = qScopeGuard([&home] { fs::remove_all(home); });
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", QByteArray());
        const ScopedEnvironment cache("XDG_CACHE_HOME", QByteArray());
        const ScopedEnvironment homeVariable("HOME", QByteArray::fromStdString(home.native()));
        const ScopedEnvironment display("DISPLAY", ":5");
        const fs::path lockFile = SingleInstance::defaultLockFile();
        QCOMPARE(lockFile.native(), (home / ".cache/vorure/vorure-:5.lock").native());
        {
            const SingleInstance instance(lockFile);
            QVERIFY(instance.isFirst());
            QVERIFY(fs::exists(lockFile));
        }
        QCOMPARE(std::distance(fs::directory_iterator(PathOf(base)), fs::directory_iterator()),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
