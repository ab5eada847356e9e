#include "strip/autostartentry.h"

#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

Q_DECLARE_METATYPE(AutostartEntry::State)

namespace {
// The program's own file for an Exec value, as another copy of the program would have written it.
QByteArray OwnText(const std::string &exec)
{
    return ToBytes(AutostartEntry(fs::path("/unused"), exec).text());
}
} // namespace

class TestAutostartEntry : public QObject
{
    Q_OBJECT

private slots:
    void fileFollowsTheBaseDirectoryRules_data()
    {
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_CONFIG_HOME") << "/x/conf"_ba << "/home/u"_ba
                                         << u"/x/conf/autostart/vorure.desktop"_s;
        QTest::newRow("unset: HOME/.config") << QByteArray() << "/home/u"_ba
                                             << u"/home/u/.config/autostart/vorure.desktop"_s;
        QTest::newRow("empty: HOME/.config") << ""_ba << "/home/u"_ba
                                             << u"/home/u/.config/autostart/vorure.desktop"_s;
        QTest::newRow("relative is ignored") << "conf"_ba << "/home/u"_ba
                                             << u"/home/u/.config/autostart/vorure.desktop"_s;
        QTest::newRow("nowhere") << QByteArray() << QByteArray() << QString();
        QTest::newRow("relative HOME") << QByteArray() << "home"_ba << QString();
    }
    void fileFollowsTheBaseDirectoryRules()
    {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        const fs::path file = AutostartFile(xdgConfigHome.isNull() ? nullptr : xdgConfigHome.data(),
                                            home.isNull() ? nullptr : home.data());
        QCOMPARE(QString::fromStdString(file.string()), expected);
    }

    void execArgumentsQuotedAsTheFormatAsks_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"/usr/bin/vorure"_s << u"/usr/bin/vorure"_s;
        QTest::newRow("space") << u"/opt/my apps/vorure"_s << u"\"/opt/my apps/vorure\""_s;
        QTest::newRow("Japanese") << u"/home/利用者/vorure"_s << u"/home/利用者/vorure"_s;
        QTest::newRow("percent") << u"/opt/100%/vorure"_s << u"/opt/100%%/vorure"_s;
        // Quoted, the backslash escapes ", `, $ and \; then every \ of the value is doubled.
        QTest::newRow("dollar") << u"/opt/$x/vorure"_s << u"\"/opt/\\\\$x/vorure\""_s;
        QTest::newRow("double quote") << u"/opt/a\"b/vorure"_s << u"\"/opt/a\\\\\"b/vorure\""_s;
        QTest::newRow("backslash") << u"/opt/a\\b/vorure"_s << u"\"/opt/a\\\\\\\\b/vorure\""_s;
        QTest::newRow("single quote") << u"/opt/it's/vorure"_s << u"\"/opt/it's/vorure\""_s;
    }
    void execArgumentsQuotedAsTheFormatAsks()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(QuotedExecArgument(argument.toStdString())), expected);
    }

    // Installed means: what the desktop finds first on PATH under the name vorure is this program.
    void execValueIsTheNameWhenInstalled()
    {
        QTemporaryDir folder;
        const fs::path root = ToPath(folder.path());
        fs::create_directories(root / "bin");
        fs::create_directories(root / "other");
        fs::create_directories(root / "my apps");
        const fs::path program = root / "my apps" / "vorure";
        QVERIFY(WriteFile(program, "#!/bin/sh\n"));
        fs::permissions(program, fs::perms::owner_all);
        fs::create_symlink(program, root / "bin" / "vorure");
        QVERIFY(WriteFile(root / "other" / "vorure", "#!/bin/sh\n"));
        fs::permissions(root / "other" / "vorure", fs::perms::owner_all);

        const std::string quoted = QuotedExecArgument(program.string());
        QCOMPARE(quoted.front(), '"'); // "my apps" has a space
        const std::string bin = (root / "bin").string();
        const std::string other = (root / "other").string();
        QCOMPARE(ExecValueFor(program, bin.c_str()), "vorure");
        QCOMPARE(ExecValueFor(program, ("relative:" + bin).c_str()), "vorure");
        QCOMPARE(ExecValueFor(program, ("/nonexistent:" + bin).c_str()), "vorure");
        // Another vorure comes first: that one would start, so the path is written.
        QCOMPARE(ExecValueFor(program, (other + ":" + bin).c_str()), quoted);
        QCOMPARE(ExecValueFor(program, "/nonexistent"), quoted);
        QCOMPARE(ExecValueFor(program, nullptr), quoted);
    }

    void addsAndRemovesItsOwnFile()
    {
        QTemporaryDir folder;
        const fs::path file = ToPath(folder.path()) / "config" / "autostart" / "vorure.desktop";
        const AutostartEntry entry(file, "/opt/vorure");
        QCOMPARE(entry.state(), AutostartEntry::State::Absent);

        QCOMPARE(entry.add(), std::error_code());
        QCOMPARE(entry.state(), AutostartEntry::State::Ours);
        const QByteArray text = ReadFile(file);
        QCOMPARE(text, ToBytes(entry.text()));
        QVERIFY(text.startsWith("[Desktop Entry]\nType=Application\n"));
        QVERIFY(text.contains("\nExec=/opt/vorure\n"));
        struct stat info = {};
        QCOMPARE(::stat(file.c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0644));
        // Nothing else is left in the folder: the temporary file went.
        QCOMPARE(QDir(QString::fromStdString(file.parent_path().string()))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"vorure.desktop"_s});
        QCOMPARE(entry.add(), std::error_code()); // already there

        QCOMPARE(entry.remove(), std::error_code());
        QVERIFY(!fs::exists(file));
        QCOMPARE(entry.state(), AutostartEntry::State::Absent);
        QCOMPARE(entry.remove(), std::error_code()); // already gone
    }

    // Only the file the program writes, from wherever it ran, is the program's to remove.
    void neverTouchesTheUsersFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<AutostartEntry::State>("state");
        QTest::newRow("the user's own") << "[Desktop Entry]\nType=Application\nExec=vorure --x\n"_ba
                                        << AutostartEntry::State::UsersOn;
        QTest::newRow("ours, edited") << OwnText("vorure") + "NoDisplay=true\n"
                                      << AutostartEntry::State::UsersOn;
        QTest::newRow("ours, CRLF") << OwnText("vorure").replace("\n", "\r\n")
                                    << AutostartEntry::State::UsersOn;
        QTest::newRow("hidden") << "[Desktop Entry]\nType=Application\nExec=vorure\nHidden=true\n"_ba
                                << AutostartEntry::State::UsersOff;
        QTest::newRow("empty") << QByteArray() << AutostartEntry::State::UsersOn;
    }
    void neverTouchesTheUsersFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(AutostartEntry::State, state);
        QTemporaryDir folder;
        const fs::path file = ToPath(folder.path()) / "vorure.desktop";
        QVERIFY(WriteFile(file, contents));
        const AutostartEntry entry(file, "vorure");
        QCOMPARE(entry.state(), state);
        QCOMPARE(entry.add(), std::make_error_code(std::errc::file_exists));
        QCOMPARE(entry.remove(), std::make_error_code(std::errc::permission_denied));
        QCOMPARE(ReadFile(file), contents);
    }

    void removesItsOwnFileWrittenFromElsewhere()
    {
        QTemporaryDir folder;
        const fs::path file = ToPath(folder.path()) / "vorure.desktop";
        QVERIFY(WriteFile(file, OwnText("\"/old place/vorure\"")));
        const AutostartEntry entry(file, "vorure");
        QCOMPARE(entry.state(), AutostartEntry::State::Ours);
        QCOMPARE(entry.remove(), std::error_code());
        QVERIFY(!fs::exists(file));
    }

    // Entries written while the program was called 和暦日付ストリップ are still the program's.
    void removesItsEntryWrittenUnderTheEarlierName()
    {
        QTemporaryDir folder;
        const fs::path file = ToPath(folder.path()) / "vorure.desktop";
        QByteArray earlier = OwnText("vorure");
        QVERIFY(earlier.contains("\nName=Japanese Era Date\nName[ja]=和暦の日付\n"));
        earlier.replace("\nName=Japanese Era Date\nName[ja]=和暦の日付\n",
                        "\nName=Japanese Era Date Strip\nName[ja]=和暦日付ストリップ\n");
        QVERIFY(WriteFile(file, earlier));
        const AutostartEntry entry(file, "vorure");
        QCOMPARE(entry.state(), AutostartEntry::State::Ours);
        QCOMPARE(entry.remove(), std::error_code());
        QVERIFY(!fs::exists(file));
    }

    // A copy of the installed menu entry, as the manual once said to make, is the program's.
    void removesACopyOfTheInstalledEntry()
    {
        QTemporaryDir folder;
        const fs::path root = ToPath(folder.path());
        const fs::path installed = root / "share" / "applications" / "vorure.desktop";
        fs::create_directories(installed.parent_path());
        const QByteArray menuEntry = "[Desktop Entry]\nType=Application\nName=X\nExec=vorure\n";
        QVERIFY(WriteFile(installed, menuEntry));
        const fs::path file = root / "vorure.desktop";
        QVERIFY(WriteFile(file, menuEntry + "X-Edited=true\n"));
        const AutostartEntry entry(file, "vorure", {root / "nowhere.desktop", installed});
        QCOMPARE(entry.state(), AutostartEntry::State::UsersOn);
        QVERIFY(WriteFile(file, menuEntry));
        QCOMPARE(entry.state(), AutostartEntry::State::Ours);
        QCOMPARE(entry.remove(), std::error_code());
        QVERIFY(!fs::exists(file));
        QCOMPARE(ReadFile(installed), menuEntry);
    }

    void installedEntriesFollowTheBaseDirectoryRules_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QByteArray>("dataDirs");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("defaults") << QByteArray() << QByteArray()
            << QStringList{u"/home/u/.local/share/applications/vorure.desktop"_s,
                           u"/usr/local/share/applications/vorure.desktop"_s,
                           u"/usr/share/applications/vorure.desktop"_s};
        QTest::newRow("set") << "/d"_ba << "/a:relative::/b"_ba
            << QStringList{u"/d/applications/vorure.desktop"_s,
                           u"/a/applications/vorure.desktop"_s,
                           u"/b/applications/vorure.desktop"_s};
    }
    void installedEntriesFollowTheBaseDirectoryRules()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, dataDirs);
        QFETCH(QStringList, expected);
        QStringList files;
        for (const fs::path &file : InstalledEntryFiles(dataHome.isNull() ? nullptr : dataHome.data(),
                                                        "/home/u",
                                                        dataDirs.isNull() ? nullptr : dataDirs.data()))
            files << QString::fromStdString(file.string());
        QCOMPARE(files, expected);
    }

    void aFolderInTheWayIsNotOurs()
    {
        QTemporaryDir folder;
        const fs::path file = ToPath(folder.path()) / "vorure.desktop";
        fs::create_directory(file);
        const AutostartEntry entry(file, "vorure");
        QCOMPARE(entry.state(), AutostartEntry::State::UsersOn);
        QVERIFY(entry.add());
        QVERIFY(entry.remove());
        QVERIFY(fs::is_directory(file));
    }

    void noPlaceNoFile()
    {
        QCOMPARE(AutostartEntry(fs::path(), "vorure").add(),
                 std::make_error_code(std::errc::no_such_file_or_directory));
    }
};

QTEST_APPLESS_MAIN(TestAutostartEntry)
#include "tst_autostartentry.moc"
