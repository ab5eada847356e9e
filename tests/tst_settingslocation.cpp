// Where the settings file lives: beside the program for a copy of one's own, in the user's
// configuration folder otherwise.

#include "settings/programfolder.h"

#include <QScopeGuard>
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;

class TestSettingsLocation : public QObject
{
    Q_OBJECT

private slots:
    void choosesSettingsFilePath_data();
    void choosesSettingsFilePath();
    void userConfigFolder_data();
    void userConfigFolder();
    void withTrailingSeparator_data();
    void withTrailingSeparator();
    void programFolderIsTestFolder();
};

void TestSettingsLocation::choosesSettingsFilePath_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<bool>("writable");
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
    // An ordinary user's copy in their own folder is portable.
    QTest::newRow("own folder") << portable << user << true << none << false << user << config
                                << besidePortable;
    QTest::newRow("own folder with own settings") << portable << user << true << int(user)
                                                  << false << user << config << besidePortable;
    QTest::newRow("own read-only folder with own settings")
            << portable << user << false << int(user) << false << user << config
            << besidePortable;
    QTest::newRow("own read-only folder, no settings")
            << portable << user << false << none << false << user << config << inConfig;
    QTest::newRow("own read-only folder, settings of another user's")
            << portable << user << false << int(root) << false << user << config << inConfig;
    QTest::newRow("another user's folder with their settings")
            << "/home/other/vorure/" << other << true << int(other) << false << user << config
            << inConfig;
    QTest::newRow("installed, with root's settings beside it")
            << "/usr/bin/" << root << false << int(root) << false << user << config << inConfig;
    // Root owns the folders of installed programs as well as its own copies.
    const QString rootConfig("/root/.config");
    const QString inRootConfig("/root/.config/vorure/vorure.ini");
    QTest::newRow("root, installed") << "/usr/bin/" << root << true << none << false << root
                                     << rootConfig << inRootConfig;
    QTest::newRow("root, installed, settings already beside it")
            << "/usr/bin/" << root << true << int(root) << false << root << rootConfig
            << inRootConfig;
    QTest::newRow("root, a copy no one else can reach")
            << "/root/vorure/" << root << true << none << true << root << rootConfig
            << "/root/vorure/vorure.ini";
    QTest::newRow("root, a read-only copy no one else can reach, with settings")
            << "/root/vorure/" << root << false << int(root) << true << root << rootConfig
            << "/root/vorure/vorure.ini";
    QTest::newRow("root, a read-only copy no one else can reach, no settings")
            << "/root/vorure/" << root << false << none << true << root << rootConfig
            << inRootConfig;
    QTest::newRow("root, another user's copy") << portable << user << true << int(user) << false
                                               << root << rootConfig << inRootConfig;
    // How the path is put together, and what is missing.
    QTest::newRow("program in the file system's root") << "/" << user << true << none << false
                                                       << user << config << "/vorure.ini";
    QTest::newRow("folder without separator") << "/home/user/vorure" << user << true << none
                                              << false << user << config << besidePortable;
    QTest::newRow("program folder unknown") << QString() << user << true << int(user) << true
                                            << user << config << inConfig;
    QTest::newRow("no configuration folder, own folder")
            << portable << user << true << none << false << user << QString() << besidePortable;
    QTest::newRow("no configuration folder, no folder of one's own")
            << "/usr/bin/" << root << false << none << false << user << QString() << QString();
}

void TestSettingsLocation::choosesSettingsFilePath()
{
    QFETCH(QString, programFolder);
    QFETCH(uint, folderOwner);
    QFETCH(bool, writable);
    QFETCH(int, settingsFileOwner);
    QFETCH(bool, closedToOthers);
    QFETCH(uint, user);
    QFETCH(QString, configHome);
    QFETCH(QString, expected);

    ProgramFolderFacts facts;
    facts.path = programFolder.toStdString();
    facts.owner = folderOwner;
    facts.writable = writable;
    if (settingsFileOwner >= 0)
        facts.settingsFileOwner = static_cast<uid_t>(settingsFileOwner);
    facts.closedToOthers = closedToOthers;
    const fs::path chosen = ChooseSettingsFilePath(facts, user, configHome.toStdString());
    QCOMPARE(QString::fromStdString(chosen.string()), expected);
}

void TestSettingsLocation::userConfigFolder_data()
{
    QTest::addColumn<QByteArray>("xdgConfigHome"); // null: not set
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("expected");

    QTest::newRow("XDG_CONFIG_HOME absolute") << QByteArray("/xdg/config")
                                              << QByteArray("/home/user") << "/xdg/config";
    QTest::newRow("XDG_CONFIG_HOME relative") << QByteArray("xdg/config")
                                              << QByteArray("/home/user")
                                              << "/home/user/.config";
    QTest::newRow("XDG_CONFIG_HOME empty") << QByteArray("") << QByteArray("/home/user")
                                           << "/home/user/.config";
    QTest::newRow("XDG_CONFIG_HOME unset") << QByteArray() << QByteArray("/home/user")
                                           << "/home/user/.config";
    QTest::newRow("HOME with trailing separator") << QByteArray() << QByteArray("/home/user/")
                                                  << "/home/user/.config";
}

void TestSettingsLocation::userConfigFolder()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);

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
        qputenv("XDG_CONFIG_HOME", xdgConfigHome);
    qputenv("HOME", home);
    QCOMPARE(QString::fromStdString(UserConfigFolder().string()), expected);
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
