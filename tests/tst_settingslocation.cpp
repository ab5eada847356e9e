// Where the settings file lives: in the user's configuration folder, or beside the program where
// a copy of one's own already keeps it; and which folders are the user's own.

#include "settings/programfolder.h"
#include "settings/userfolders.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

class TestSettingsLocation : public QObject
{
    Q_OBJECT

private slots:
    void choosesSettingsFilePath_data();
    void choosesSettingsFilePath();
    void userConfigFolder_data();
    void userConfigFolder();
    void userFolders_data();
    void userFolders();
    void ownFolders_data();
    void ownFolders();
    void environmentPointsAtTheFoldersChosen_data();
    void environmentPointsAtTheFoldersChosen();
    void withTrailingSeparator_data();
    void withTrailingSeparator();
    void programFolderIsTestFolder();
};

void TestSettingsLocation::choosesSettingsFilePath_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<int>("settingsFileOwner"); // -1: no settings file there
    QTest::addColumn<bool>("closedToOthers");
    QTest::addColumn<uint>("user");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("expected");

    const uint root = 0;
    const uint user = 1000;
    const uint other = 1001;
    const int none = -1;
    const QString config("/home/user/.config");
    const QString inConfig("/home/user/.config/vorure/vorure.ini");
    const QString portable("/home/user/vorure/");
    const QString besidePortable("/home/user/vorure/vorure.ini");
    // A folder of programs is no place for settings: the file beside the program is used only
    // where one already is, a portable copy's or one brought along from Windows.
    QTest::newRow("own folder, no settings") << portable << user << none << false << user
                                             << config << inConfig;
    QTest::newRow("own folder with own settings")
            << portable << user << int(user) << false << user << config << besidePortable;
    QTest::newRow("installed in ~/.local/bin")
            << "/home/user/.local/bin/" << user << none << true << user << config << inConfig;
    QTest::newRow("own folder, settings of another user's")
            << portable << user << int(root) << false << user << config << inConfig;
    QTest::newRow("another user's folder with their settings")
            << "/home/other/vorure/" << other << int(other) << false << user << config
            << inConfig;
    QTest::newRow("another user's folder with settings of the user's")
            << "/home/other/vorure/" << other << int(user) << false << user << config
            << inConfig;
    QTest::newRow("installed, with root's settings beside it")
            << "/usr/bin/" << root << int(root) << false << user << config << inConfig;
    // Root owns the folders of installed programs as well as its own copies.
    const QString rootConfig("/root/.config");
    const QString inRootConfig("/root/.config/vorure/vorure.ini");
    QTest::newRow("root, installed") << "/usr/bin/" << root << none << false << root
                                     << rootConfig << inRootConfig;
    QTest::newRow("root, installed, settings already beside it")
            << "/usr/bin/" << root << int(root) << false << root << rootConfig << inRootConfig;
    QTest::newRow("root, a copy no one else can reach, no settings")
            << "/root/vorure/" << root << none << true << root << rootConfig << inRootConfig;
    QTest::newRow("root, a copy no one else can reach, with settings")
            << "/root/vorure/" << root << int(root) << true << root << rootConfig
            << "/root/vorure/vorure.ini";
    QTest::newRow("root, another user's copy") << portable << user << int(user) << false << root
                                               << rootConfig << inRootConfig;
    // How the path is put together, and what is missing.
    QTest::newRow("program in the file system's root") << "/" << user << int(user) << false
                                                       << user << config << "/vorure.ini";
    QTest::newRow("folder without separator") << "/home/user/vorure" << user << int(user)
                                              << false << user << config << besidePortable;
    QTest::newRow("program folder unknown") << QString() << user << int(user) << true << user
                                            << config << inConfig;
    QTest::newRow("no configuration folder, own settings beside the program")
            << portable << user << int(user) << false << user << QString() << besidePortable;
    QTest::newRow("no configuration folder, no settings beside the program")
            << portable << user << none << false << user << QString() << QString();
    QTest::newRow("no configuration folder, no folder of one's own")
            << "/usr/bin/" << root << none << false << user << QString() << QString();
}

void TestSettingsLocation::choosesSettingsFilePath()
{
    QFETCH(QString, programFolder);
    QFETCH(uint, folderOwner);
    QFETCH(int, settingsFileOwner);
    QFETCH(bool, closedToOthers);
    QFETCH(uint, user);
    QFETCH(QString, configHome);
    QFETCH(QString, expected);

    ProgramFolderFacts facts;
    facts.path = programFolder.toStdString();
    facts.owner = folderOwner;
    if (settingsFileOwner >= 0)
        facts.settingsFileOwner = static_cast<uid_t>(settingsFileOwner);
    facts.closedToOthers = closedToOthers;
    const fs::path chosen = ChooseSettingsFilePath(facts, user, configHome.toStdString());
    QCOMPARE(QString::fromStdString(chosen.string()), expected);
}

void TestSettingsLocation::userConfigFolder_data()
{
    QTest::addColumn<QByteArray>("xdgConfigHome"); // null: not set; "@" stands for the home
    QTest::addColumn<QByteArray>("home");          // "@" stands for an existing home
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("XDG_CONFIG_HOME absolute") << QByteArray("@/xdg/config") << QByteArray("@")
                                              << QByteArray("@/xdg/config");
    QTest::newRow("XDG_CONFIG_HOME relative") << QByteArray("xdg/config") << QByteArray("@")
                                              << QByteArray("@/.config");
    QTest::newRow("XDG_CONFIG_HOME empty") << QByteArray("") << QByteArray("@")
                                           << QByteArray("@/.config");
    QTest::newRow("XDG_CONFIG_HOME unset") << QByteArray() << QByteArray("@")
                                           << QByteArray("@/.config");
    QTest::newRow("HOME with trailing separator") << QByteArray() << QByteArray("@/")
                                                  << QByteArray("@/.config");
}

void TestSettingsLocation::userConfigFolder()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, expected);

    QTemporaryDir folder;
    const QByteArray existing = QFile::encodeName(folder.path());
    const auto place = [&existing](QByteArray value) {
        return value.startsWith('@') ? value.replace(0, 1, existing) : value;
    };
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] {
        if (hadXdg)
            qputenv("XDG_CONFIG_HOME", savedXdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        qputenv("HOME", savedHome);
    });

    if (xdgConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", place(xdgConfigHome));
    qputenv("HOME", place(home));
    QCOMPARE(QByteArray::fromStdString(UserConfigFolder().native()), place(expected));
}

void TestSettingsLocation::userFolders_data()
{
    // Names under a fresh folder, laid out by userFolders(); empty: unset or none; "rel:" a
    // relative value as it is.
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QByteArray>("cacheHome");
    QTest::addColumn<QByteArray>("runtimeFolder");
    QTest::addColumn<QByteArray>("passwordHome");
    QTest::addColumn<bool>("needsAnotherUser");
    QTest::addColumn<QByteArray>("expectedHome");
    QTest::addColumn<QByteArray>("expectedConfig");
    QTest::addColumn<QByteArray>("expectedCache");
    QTest::addColumn<QByteArray>("expectedRuntime");

    const QByteArray none;
    QTest::newRow("the user's own home") << QByteArray("own") << none << none << none
                                         << QByteArray("pw") << false << QByteArray("own")
                                         << QByteArray("own/.config")
                                         << QByteArray("own/.cache") << none;
    QTest::newRow("XDG folders of the user's own, not made yet")
            << QByteArray("own") << QByteArray("own/config") << QByteArray("own/cache")
            << QByteArray("own/run") << none << false << QByteArray("own")
            << QByteArray("own/config") << QByteArray("own/cache") << QByteArray("own/run");
    QTest::newRow("relative values count as unset")
            << QByteArray("own") << QByteArray("rel:config") << QByteArray("rel:cache")
            << QByteArray("rel:run") << none << false << QByteArray("own")
            << QByteArray("own/.config") << QByteArray("own/.cache") << none;
    QTest::newRow("a home that does not exist")
            << QByteArray("missing/home") << none << none << none << QByteArray("pw") << false
            << QByteArray("pw") << QByteArray("pw/.config") << QByteArray("pw/.cache") << none;
    QTest::newRow("no home anywhere, a configuration folder of the user's own")
            << none << QByteArray("own/.config") << none << none << QByteArray("missing")
            << false << none << QByteArray("own/.config") << none << none;
    QTest::newRow("a home named in bytes that are not UTF-8")
            << QByteArray("h\xe9me") << none << none << none << none << false
            << QByteArray("h\xe9me") << QByteArray("h\xe9me/.config")
            << QByteArray("h\xe9me/.cache") << none;
    // sudo -E, su -m: the environment is another user's.
    QTest::newRow("another user's home") << QByteArray("alice") << none << none << none
                                         << QByteArray("pw") << true << QByteArray("pw")
                                         << QByteArray("pw/.config") << QByteArray("pw/.cache")
                                         << none;
    QTest::newRow("another user's XDG folders")
            << QByteArray("alice") << QByteArray("alice/.config") << QByteArray("alice/.cache")
            << QByteArray("alice/run") << QByteArray("pw") << true << QByteArray("pw")
            << QByteArray("pw/.config") << QByteArray("pw/.cache") << none;
    QTest::newRow("another user's XDG folders beside a home of the user's own")
            << QByteArray("own") << QByteArray("alice/.config/x")
            << QByteArray("alice/rootcache") << QByteArray("alice/run") << none << true
            << QByteArray("own") << QByteArray("own/.config") << QByteArray("own/.cache")
            << none;
    QTest::newRow("a link into another user's home") << QByteArray("to-alice") << none << none
                                                     << none << QByteArray("pw") << true
                                                     << QByteArray("pw")
                                                     << QByteArray("pw/.config")
                                                     << QByteArray("pw/.cache") << none;
    QTest::newRow("neither home is the user's") << QByteArray("alice") << none << none << none
                                                << QByteArray("alice") << true << none << none
                                                << none << none;
}

void TestSettingsLocation::userFolders()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, configHome);
    QFETCH(QByteArray, cacheHome);
    QFETCH(QByteArray, runtimeFolder);
    QFETCH(QByteArray, passwordHome);
    QFETCH(bool, needsAnotherUser);
    QFETCH(QByteArray, expectedHome);
    QFETCH(QByteArray, expectedConfig);
    QFETCH(QByteArray, expectedCache);
    QFETCH(QByteArray, expectedRuntime);
    if (needsAnotherUser && ::geteuid() != 0)
        QSKIP("giving folders to another user needs root");

    QTemporaryDir folder;
    const fs::path base(QFile::encodeName(folder.path()).toStdString());
    constexpr uid_t Alice = 4242;
    for (const char *name : {"own", "pw", "alice/.config", "alice/rootcache", "alice/run"})
        QVERIFY(fs::create_directories(base / name));
    const fs::path oddHome = base / "h\xe9me";
    QVERIFY(fs::create_directory(oddHome));
    // QTemporaryDir cannot name it to remove it.
    const auto removeOddHome = qScopeGuard([&oddHome] { fs::remove_all(oddHome); });
    fs::create_directory_symlink("alice", base / "to-alice");
    // alice/rootcache stays root's: a folder of root's inside alice's home, as an older version
    // left there.
    if (::geteuid() == 0) {
        for (const char *name : {"alice", "alice/.config", "alice/run"})
            QCOMPARE(::chown((base / name).c_str(), Alice, Alice), 0);
    }
    const auto at = [&base](const QByteArray &name) {
        if (name.isEmpty())
            return fs::path();
        if (name.startsWith("rel:"))
            return fs::path(name.mid(4).toStdString());
        return base / name.toStdString();
    };

    UserFolders fromEnvironment;
    fromEnvironment.home = at(home);
    fromEnvironment.configHome = at(configHome);
    fromEnvironment.cacheHome = at(cacheHome);
    fromEnvironment.runtimeFolder = at(runtimeFolder);
    const UserFolders chosen = ChooseUserFolders(fromEnvironment, at(passwordHome), ::geteuid());
    QCOMPARE(QByteArray::fromStdString(chosen.home.native()),
             QByteArray::fromStdString(at(expectedHome).native()));
    QCOMPARE(QByteArray::fromStdString(chosen.configHome.native()),
             QByteArray::fromStdString(at(expectedConfig).native()));
    QCOMPARE(QByteArray::fromStdString(chosen.cacheHome.native()),
             QByteArray::fromStdString(at(expectedCache).native()));
    QCOMPARE(QByteArray::fromStdString(chosen.runtimeFolder.native()),
             QByteArray::fromStdString(at(expectedRuntime).native()));
}

void TestSettingsLocation::ownFolders_data()
{
    QTest::addColumn<QByteArray>("path"); // under a fresh folder
    QTest::addColumn<bool>("needsAnotherUser");
    QTest::addColumn<bool>("own");

    QTest::newRow("a folder of the user's") << QByteArray("own") << false << true;
    QTest::newRow("not made yet, in a folder of the user's") << QByteArray("own/a/b") << false
                                                             << true;
    QTest::newRow("another user's folder") << QByteArray("alice") << true << false;
    QTest::newRow("root's folder in another user's") << QByteArray("alice/root") << true
                                                     << false;
    QTest::newRow("not made yet, in another user's folder") << QByteArray("alice/a/b") << true
                                                            << false;
    QTest::newRow("a link of the user's to another user's folder")
            << QByteArray("own/to-alice/x") << true << false;
    QTest::newRow("dot-dot out of another user's folder")
            << QByteArray("alice/../own") << true << true;
    QTest::newRow("relative") << QByteArray() << false << false;
}

void TestSettingsLocation::ownFolders()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, needsAnotherUser);
    QFETCH(bool, own);
    if (needsAnotherUser && ::geteuid() != 0)
        QSKIP("giving folders to another user needs root");

    QTemporaryDir folder;
    const fs::path base(QFile::encodeName(folder.path()).toStdString());
    QVERIFY(fs::create_directories(base / "own"));
    QVERIFY(fs::create_directories(base / "alice/root"));
    fs::create_directory_symlink("../alice", base / "own/to-alice");
    if (::geteuid() == 0)
        QCOMPARE(::chown((base / "alice").c_str(), 4242, 4242), 0);
    const fs::path checked = path.isEmpty() ? fs::path("own") : base / path.toStdString();
    QCOMPARE(IsInOwnFolders(checked, ::geteuid()), own);
}

void TestSettingsLocation::environmentPointsAtTheFoldersChosen_data()
{
    QTest::addColumn<bool>("homeChosen");       // else no home was found
    QTest::addColumn<bool>("authorityInOldHome"); // .Xauthority in the home HOME named
    QTest::addColumn<bool>("authoritySet");     // XAUTHORITY was set already
    QTest::addColumn<QByteArray>("expectedAuthority"); // "@": the old home's file; null: unset

    QTest::newRow("another home, its X authority file") << true << true << false
                                                        << QByteArray("@");
    QTest::newRow("another home, no X authority file") << true << false << false << QByteArray();
    QTest::newRow("another home, XAUTHORITY set") << true << true << true
                                                  << QByteArray("/elsewhere/auth");
    QTest::newRow("no home at all, the X authority file") << false << true << false
                                                          << QByteArray("@");
}

void TestSettingsLocation::environmentPointsAtTheFoldersChosen()
{
    QFETCH(bool, homeChosen);
    QFETCH(bool, authorityInOldHome);
    QFETCH(bool, authoritySet);
    QFETCH(QByteArray, expectedAuthority);

    QTemporaryDir folder;
    const fs::path base(QFile::encodeName(folder.path()).toStdString());
    const fs::path oldHome = base / "old";
    QVERIFY(fs::create_directory(oldHome));
    if (authorityInOldHome)
        QVERIFY(QFile(QString::fromStdString((oldHome / ".Xauthority").string()))
                        .open(QIODevice::WriteOnly));
    const char *names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
                           "XAUTHORITY"};
    QList<std::optional<QByteArray>> saved;
    for (const char *name : names) {
        saved << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    const auto restore = qScopeGuard([&] {
        for (qsizetype i = 0; i < saved.size(); ++i) {
            if (saved[i])
                qputenv(names[i], *saved[i]);
            else
                qunsetenv(names[i]);
        }
    });
    qputenv("HOME", QByteArray::fromStdString(oldHome.native()));
    qputenv("XDG_CONFIG_HOME", "/old/config");
    qputenv("XDG_CACHE_HOME", "/old/cache");
    qputenv("XDG_RUNTIME_DIR", "/old/run");
    if (authoritySet)
        qputenv("XAUTHORITY", "/elsewhere/auth");
    else
        qunsetenv("XAUTHORITY");

    UserFolders folders;
    if (homeChosen) {
        folders.home = base / "new";
        folders.configHome = base / "new/.config";
        folders.cacheHome = base / "new/.cache";
    }
    PointEnvironmentAt(folders);

    const auto value = [](const char *name) {
        return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
    };
    QCOMPARE(value("HOME"), QByteArray::fromStdString(folders.home.native()));
    QCOMPARE(value("XDG_CONFIG_HOME"), QByteArray::fromStdString(folders.configHome.native()));
    QCOMPARE(value("XDG_CACHE_HOME"), QByteArray::fromStdString(folders.cacheHome.native()));
    QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    QCOMPARE(qEnvironmentVariableIsSet("HOME"), homeChosen);
    QCOMPARE(value("XAUTHORITY"),
             expectedAuthority == "@"
                     ? QByteArray::fromStdString((oldHome / ".Xauthority").native())
                     : expectedAuthority);
    // What is chosen again from the environment so pointed is what was chosen.
    if (homeChosen) {
        QVERIFY(fs::create_directory(base / "new"));
        const UserFolders again = CurrentUserFolders();
        QCOMPARE(QByteArray::fromStdString(again.home.native()),
                 QByteArray::fromStdString(folders.home.native()));
        QCOMPARE(QByteArray::fromStdString(again.configHome.native()),
                 QByteArray::fromStdString(folders.configHome.native()));
    }
}

void TestSettingsLocation::withTrailingSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("root") << "/" << "/";
    QTest::newRow("no separator") << "/usr/bin" << "/usr/bin/";
    QTest::newRow("one separator") << "/opt/x/" << "/opt/x/";
    QTest::newRow("two separators") << "/opt/x//" << "/opt/x/";
    QTest::newRow("root twice") << "//" << "/";
    QTest::newRow("relative") << "build" << "build/";
    QTest::newRow("empty stays empty") << QString() << QString();
}

void TestSettingsLocation::withTrailingSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(WithTrailingSeparator(folder.toStdString())), expected);
}

void TestSettingsLocation::programFolderIsTestFolder()
{
    const QString folder = QString::fromStdString(ProgramFolder());
    QVERIFY(folder.endsWith(u'/'));
    QVERIFY(!folder.endsWith(QStringLiteral("//")));
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + u'/');
}

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
