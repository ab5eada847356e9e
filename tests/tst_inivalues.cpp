#include "settings/appearance.h"
#include "settings/atomicfile.h"
#include "settings/inivalues.h"
#include "settings/programfolder.h"
#include "settings/settingkeys.h"
#include "settings/settingserror.h"
#include "settings/textencoding.h"

#include "testfiles.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// "ＭＳ Ｐゴシック" as Japanese Windows stores it (code page 932).
const QByteArray MsPGothicCp932("\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
const QByteArray MsPGothicUtf8("ＭＳ Ｐゴシック");

QByteArray ToBytes(const std::string &text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStd(const QByteArray &bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

mode_t PermissionsOf(const fs::path &file)
{
    struct stat info = {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

// A settings file of exactly size bytes whose NAME is Arial; a comment fills it up.
QByteArray SettingsFileOfSize(qsizetype size)
{
    QByteArray bytes("[FONT]\nNAME=Arial\n;");
    bytes.append(size - bytes.size() - 1, 'x');
    bytes.append('\n');
    return bytes;
}

} // namespace

class TestIniValues : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFileReadsEmptyAndCreatesNothing();
    void firstWriteCreatesFile_data();
    void firstWriteCreatesFile();
    void longValueIsCut_data();
    void longValueIsCut();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void shiftJisFileIsReadAndConvertedOnWrite();
    void strayByteKeepsOtherLinesOnWrite();
    void byteOrderMarkIsKept();
    void permissionsAreKept_data();
    void permissionsAreKept();
    void newFileFollowsUmask_data();
    void newFileFollowsUmask();
    void symbolicLinkStaysLink_data();
    void symbolicLinkStaysLink();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void unstorableWriteIsRefused_data();
    void unstorableWriteIsRefused();
    void failedWriteLeavesNoTrace();
    void folderInPlaceOfFile();
    void unreadableFileReadsEmpty();

    void choosesSettingsFilePath_data();
    void choosesSettingsFilePath();
    void userConfigFolder_data();
    void userConfigFolder();
    void withTrailingSeparator_data();
    void withTrailingSeparator();
    void programFolderIsTestFolder();

    void readAppearanceFallsBackPerKey_data();
    void readAppearanceFallsBackPerKey();
    void writesAppearance_data();
    void writesAppearance();

private:
    fs::path pathOf(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestIniValues::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestIniValues::cleanup()
{
    // Whatever a test did, successful or refused writes leave no temporary file behind.
    QDirIterator it(m_folder->path(), QDir::AllEntries | QDir::Hidden | QDir::System
                            | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QVERIFY2(!it.fileName().startsWith(u'.'), qPrintable(it.filePath()));
    }
    m_folder.reset();
}

fs::path TestIniValues::pathOf(const QString &name) const
{
    return fs::path(QFile::encodeName(m_folder->filePath(name)).toStdString());
}

void TestIniValues::missingFileReadsEmptyAndCreatesNothing()
{
    QCOMPARE(ReadIniValue(pathOf("vorure.ini"), "FONT", "NAME"), std::string());
    QCOMPARE(ReadIniValue(pathOf("config/vorure/vorure.ini"), "FONT", "NAME"), std::string());
    QCOMPARE(ReadAppearance(pathOf("vorure.ini")), DesignedAppearance());
    QVERIFY(QDir(m_folder->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                           | QDir::NoDotAndDotDot));
}

void TestIniValues::firstWriteCreatesFile_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("in existing folder") << QStringLiteral("vorure.ini");
    QTest::newRow("in folders yet to be made") << QStringLiteral("config/vorure/vorure.ini");
}

void TestIniValues::firstWriteCreatesFile()
{
    QFETCH(QString, name);

    const fs::path file = pathOf(name);
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", ToStd(MsPGothicUtf8)), std::error_code());
    QCOMPARE(ReadFile(file), QByteArray("[FONT]\nNAME=") + MsPGothicUtf8 + '\n');
}

void TestIniValues::longValueIsCut_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray a252(252, 'a');
    const QByteArray a253(253, 'a');
    const QByteArray a254(254, 'a');
    QTest::newRow("254 bytes whole") << a254 << a254;
    QTest::newRow("255 bytes cut") << a254 + 'b' << a254;
    QTest::newRow("2000 bytes cut") << QByteArray(2000, 'c') << QByteArray(254, 'c');
    QTest::newRow("three-byte char ends at 254") << QByteArray(251, 'a') + "あ"
                                                 << QByteArray(251, 'a') + "あ";
    QTest::newRow("three-byte char across 254, one byte in") << a253 + "あ" << a253;
    QTest::newRow("three-byte char across 254, two bytes in") << a252 + "あ" << a252;
    QTest::newRow("four-byte char across 254") << a252 + "\xF0\x9F\x98\x80" << a252;
    QTest::newRow("Japanese only") << QByteArray("あ").repeated(90)
                                   << QByteArray("あ").repeated(84);
}

void TestIniValues::longValueIsCut()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);

    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\nNAME=" + value + "\nSize=9\n"));
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), expected);
}

void TestIniValues::writtenValueReadsBack_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("value");

    const QByteArray crlfFile("; mine\r\n[OTHER]\r\nNAME=other\r\n\r\n[font]\r\nname=Old\r\n");
    QTest::newRow("Japanese, new file") << QByteArray() << MsPGothicUtf8;
    QTest::newRow("Japanese, existing CRLF file") << crlfFile << MsPGothicUtf8;
    QTest::newRow("surrounding blanks") << crlfFile << QByteArray("  Arial  ");
    QTest::newRow("surrounding quotes") << crlfFile << QByteArray("\"Arial\"");
    QTest::newRow("empty") << crlfFile << QByteArray();
    QTest::newRow("254 bytes of Japanese and ASCII")
            << crlfFile << QByteArray("ゴ").repeated(84) + "xx";
}

void TestIniValues::writtenValueReadsBack()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, value);

    const fs::path file = pathOf("vorure.ini");
    if (!original.isEmpty())
        QVERIFY(WriteFile(file, original));
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", ToStd(value)), std::error_code());
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), value);
    if (!original.isEmpty())
        QCOMPARE(ReadIniValue(file, "OTHER", "NAME"), std::string("other"));
}

void TestIniValues::shiftJisFileIsReadAndConvertedOnWrite()
{
    const fs::path file = pathOf("vorure.ini");
    // "; 設定" heads the file, so the conversion must keep text that is not a value too.
    const QByteArray shiftJis =
            "; \x90\xDD\x92\xE8\r\n[FONT]\r\nNAME=" + MsPGothicCp932 + "\r\nSize=9\r\n";
    QVERIFY(WriteFile(file, shiftJis));

    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), MsPGothicUtf8);
    QCOMPARE(ReadFile(file), shiftJis);

    QCOMPARE(WriteIniValue(file, "FONT", "Size", "10"), std::error_code());
    QCOMPARE(ReadFile(file),
             QByteArray("; 設定\r\n[FONT]\r\nNAME=") + MsPGothicUtf8 + "\r\nSize=10\r\n");
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), MsPGothicUtf8);
}

void TestIniValues::strayByteKeepsOtherLinesOnWrite()
{
    // An editor saved a Latin-1 comment into a UTF-8 file: the Japanese face must survive a save.
    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\n; caf\xE9\nNAME=" + MsPGothicUtf8 + "\n"));
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), MsPGothicUtf8);
    QCOMPARE(WriteIniValue(file, "FONT", "Size", "10"), std::error_code());
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), MsPGothicUtf8);
    QVERIFY(IsValidUtf8(ReadFile(file).toStdString()));
}

void TestIniValues::byteOrderMarkIsKept()
{
    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "\xEF\xBB\xBF[FONT]\nNAME=Old\n"));
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), std::error_code());
    QCOMPARE(ReadFile(file), QByteArray("\xEF\xBB\xBF[FONT]\nNAME=New\n"));
}

void TestIniValues::permissionsAreKept_data()
{
    QTest::addColumn<uint>("mode");

    QTest::newRow("private") << 0600u;
    QTest::newRow("group readable") << 0640u;
    QTest::newRow("world readable") << 0644u;
    QTest::newRow("everyone writes") << 0666u;
}

void TestIniValues::permissionsAreKept()
{
    QFETCH(uint, mode);

    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
    QCOMPARE(::chmod(file.c_str(), mode), 0);
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), std::error_code());
    QCOMPARE(ReadFile(file), QByteArray("[FONT]\nNAME=New\n"));
    QCOMPARE(uint(PermissionsOf(file)), mode);
}

void TestIniValues::newFileFollowsUmask_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("expected");

    QTest::newRow("022") << 022u << 0644u;
    QTest::newRow("077") << 077u << 0600u;
    QTest::newRow("002") << 002u << 0664u;
}

void TestIniValues::newFileFollowsUmask()
{
    QFETCH(uint, mask);
    QFETCH(uint, expected);

    const mode_t previous = ::umask(static_cast<mode_t>(mask));
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    const fs::path file = pathOf("vorure.ini");
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "Arial"), std::error_code());
    QCOMPARE(uint(PermissionsOf(file)), expected);
}

void TestIniValues::symbolicLinkStaysLink_data()
{
    QTest::addColumn<QString>("linkText");   // %1 stands for the test folder
    QTest::addColumn<QString>("middleLink"); // a second link to real.ini on the way, if any
    QTest::addColumn<QString>("realName");
    QTest::addColumn<bool>("realExists");

    QTest::newRow("relative") << "real.ini" << QString() << "real.ini" << true;
    QTest::newRow("relative into subfolder") << "data/real.ini" << QString() << "data/real.ini"
                                             << true;
    QTest::newRow("absolute") << "%1/real.ini" << QString() << "real.ini" << true;
    QTest::newRow("link to link") << "middle.ini" << "middle.ini" << "real.ini" << true;
    QTest::newRow("dangling") << "real.ini" << QString() << "real.ini" << false;
}

void TestIniValues::symbolicLinkStaysLink()
{
    QFETCH(QString, linkText);
    QFETCH(QString, middleLink);
    QFETCH(QString, realName);
    QFETCH(bool, realExists);

    const fs::path real = pathOf(realName);
    fs::create_directories(real.parent_path());
    if (realExists)
        QVERIFY(WriteFile(real, "[FONT]\nNAME=Old\n"));
    const fs::path link = pathOf("vorure.ini");
    const fs::path linkTarget =
            QString(linkText).replace(QStringLiteral("%1"), m_folder->path()).toStdString();
    fs::create_symlink(linkTarget, link);
    if (!middleLink.isEmpty())
        fs::create_symlink(realName.toStdString(), pathOf(middleLink));

    QCOMPARE(WriteIniValue(link, "FONT", "NAME", "New"), std::error_code());

    QVERIFY(fs::is_symlink(link));
    QCOMPARE(fs::read_symlink(link), linkTarget);
    if (!middleLink.isEmpty())
        QVERIFY(fs::is_symlink(pathOf(middleLink)));
    QCOMPARE(ReadFile(real), QByteArray("[FONT]\nNAME=New\n"));
    QCOMPARE(ReadIniValue(link, "FONT", "NAME"), std::string("New"));
}

void TestIniValues::fileSizeLimit_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("writable");

    const auto limit = static_cast<qsizetype>(MaxIniFileBytes);
    QTest::newRow("at the limit") << limit << QByteArray("Times") << true << true;
    QTest::newRow("over the limit") << limit + 1 << QByteArray("Times") << false << false;
    QTest::newRow("far over the limit") << 3 * limit << QByteArray("Times") << false << false;
    QTest::newRow("write would pass the limit") << limit - 3 << QByteArray("ArialBlack") << true
                                                << false;
}

void TestIniValues::fileSizeLimit()
{
    QFETCH(qsizetype, size);
    QFETCH(QByteArray, newName);
    QFETCH(bool, readable);
    QFETCH(bool, writable);

    const fs::path file = pathOf("vorure.ini");
    const QByteArray original = SettingsFileOfSize(size);
    QVERIFY(WriteFile(file, original));

    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string(readable ? "Arial" : ""));
    const std::error_code error = WriteIniValue(file, "FONT", "NAME", ToStd(newName));
    if (writable) {
        QCOMPARE(error, std::error_code());
        QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), newName);
    } else {
        QCOMPARE(error, std::make_error_code(std::errc::file_too_large));
        QCOMPARE(ReadFile(file), original);
    }
}

void TestIniValues::unstorableWriteIsRefused_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("LF in value") << QByteArray("FONT") << QByteArray("NAME") << QByteArray("a\nb");
    QTest::newRow("CRLF in value") << QByteArray("FONT") << QByteArray("NAME")
                                   << QByteArray("a\r\nb");
    QTest::newRow("empty key") << QByteArray("FONT") << QByteArray() << QByteArray("x");
    QTest::newRow("empty section") << QByteArray() << QByteArray("NAME") << QByteArray("x");
    QTest::newRow("equals in key") << QByteArray("FONT") << QByteArray("A=B") << QByteArray("x");
    QTest::newRow("bracket in section") << QByteArray("FO]NT") << QByteArray("NAME")
                                        << QByteArray("x");
}

void TestIniValues::unstorableWriteIsRefused()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);

    const std::error_code invalid = SettingsError::UnstorableText;
    const fs::path missing = pathOf("missing.ini");
    QCOMPARE(WriteIniValue(missing, ToStd(section), ToStd(key), ToStd(value)), invalid);
    QVERIFY(!fs::exists(missing));

    // Nothing of a refused call is written, not even the keys before the bad one.
    const fs::path file = pathOf("vorure.ini");
    const QByteArray original("[FONT]\nNAME=Old\n");
    QVERIFY(WriteFile(file, original));
    QCOMPARE(WriteIniValues(file, ToStd(section), {{"Size", "9"}, {ToStd(key), ToStd(value)}}),
             invalid);
    QCOMPARE(ReadFile(file), original);
}

void TestIniValues::failedWriteLeavesNoTrace()
{
    const fs::path file = pathOf("vorure.ini");
    const QByteArray original("[FONT]\nNAME=Old\n");
    QVERIFY(WriteFile(file, original));

    // A file size limit makes writing the temporary file fail half-way, even for root.
    rlimit previousLimit = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit smallLimit = previousLimit;
    smallLimit.rlim_cur = 64;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &smallLimit), 0);
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &previousLimit);
        std::signal(SIGXFSZ, previousHandler);
    });

    QCOMPARE(WriteIniValue(file, "FONT", "NAME", std::string(200, 'n')),
             std::make_error_code(std::errc::file_too_large));
    QCOMPARE(ReadFile(file), original);
}

void TestIniValues::folderInPlaceOfFile()
{
    const fs::path folder = pathOf("vorure.ini");
    fs::create_directory(folder);

    QCOMPARE(ReadIniValue(folder, "FONT", "NAME"), std::string());
    const auto isFolder = std::make_error_code(std::errc::is_a_directory);
    QCOMPARE(WriteIniValue(folder, "FONT", "NAME", "Arial"), isFolder);
    QCOMPARE(ReplaceFileContents(folder, "[FONT]\n"), isFolder);
    QVERIFY(fs::is_directory(folder));
    QVERIFY(fs::is_empty(folder));
}

void TestIniValues::unreadableFileReadsEmpty()
{
    if (RunningAsRoot())
        QSKIP("root reads unreadable files regardless");
    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
    QCOMPARE(::chmod(file.c_str(), 0200), 0);
    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string());
}

void TestIniValues::choosesSettingsFilePath_data()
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

void TestIniValues::choosesSettingsFilePath()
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

void TestIniValues::userConfigFolder_data()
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

void TestIniValues::userConfigFolder()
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

void TestIniValues::withTrailingSeparator_data()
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

void TestIniValues::withTrailingSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(WithTrailingSeparator(folder.toStdString())), expected);
}

void TestIniValues::programFolderIsTestFolder()
{
    const QString folder = QString::fromStdString(ProgramFolder());
    QVERIFY(folder.endsWith(u'/'));
    QVERIFY(!folder.endsWith(QStringLiteral("//")));
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + u'/');
}

void TestIniValues::readAppearanceFallsBackPerKey_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<qint32>("backColor");
    QTest::addColumn<qint32>("foreColor");

    const QByteArray designedName = MsPGothicUtf8;
    const qint32 designedBack = DesignedSetting::BackColor;
    const qint32 designedFore = DesignedSetting::ForeColor;
    QTest::newRow("all keys good")
            << QByteArray("[FONT]\nNAME=Arial\nSize=10,5\nBold=False\nItalic=true\n"
                          "BKCOLOR=&HFF&\nFTCOLOR=0\n")
            << QByteArray("Arial") << 10.5 << false << true << 255 << 0;
    QTest::newRow("no keys") << QByteArray("[FONT]\n") << designedName << 9.0 << true << false
                             << designedBack << designedFore;
    QTest::newRow("bad values beside good ones")
            << QByteArray("[FONT]\nNAME=Arial\nSize=huge\nBold=yes\nItalic=True\n"
                          "BKCOLOR=&HZZ&\nFTCOLOR=255\n")
            << QByteArray("Arial") << 9.0 << true << true << designedBack << 255;
    QTest::newRow("empty name, out-of-range numbers")
            << QByteArray("[FONT]\nNAME=\nSize=0\nBold=\nBKCOLOR=4294967296\nFTCOLOR=&H1FFFFFFFF&\n")
            << designedName << 9.0 << true << false << designedBack << designedFore;
    QTest::newRow("keys of another section")
            << QByteArray("[OTHER]\nNAME=Arial\nSize=12\nBold=False\nBKCOLOR=1\n")
            << designedName << 9.0 << true << false << designedBack << designedFore;
    QTest::newRow("lower-case keys, old hex colours")
            << QByteArray("[font]\nname=Arial\nsize=12\nbold=false\nitalic=TRUE\n"
                          "bkcolor=&H80000005&\nftcolor=&H80000008\n")
            << QByteArray("Arial") << 12.0 << false << true << qint32(0x80000005u)
            << qint32(0x80000008u);
}

void TestIniValues::readAppearanceFallsBackPerKey()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, name);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(qint32, backColor);
    QFETCH(qint32, foreColor);

    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, text));
    const Appearance appearance = ReadAppearance(file);
    QCOMPARE(ToBytes(appearance.font.name), name);
    QCOMPARE(appearance.font.size, size);
    QCOMPARE(appearance.font.bold, bold);
    QCOMPARE(appearance.font.italic, italic);
    QCOMPARE(appearance.backColor, backColor);
    QCOMPARE(appearance.foreColor, foreColor);
    QCOMPARE(ReadFontSettings(file), appearance.font);
    QCOMPARE(ReadColorSetting(file, ForeColorSetting), foreColor);
}

void TestIniValues::writesAppearance_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("new file, keys in order")
            << QByteArray()
            << QByteArray("[FONT]\nNAME=Arial\nSize=10.5\nBold=False\nItalic=True\n"
                          "BKCOLOR=255\nFTCOLOR=-2147483630\n");
    QTest::newRow("existing keys replaced, new ones appended, rest kept")
            << QByteArray("; mine\r\n[FONT]\r\nSize=9\r\nBKCOLOR=-2147483647\r\n\r\n"
                          "[OTHER]\r\nX=1\r\n")
            << QByteArray("; mine\r\n[FONT]\r\nSize=10.5\r\nBKCOLOR=255\r\nNAME=Arial\r\n"
                          "Bold=False\r\nItalic=True\r\nFTCOLOR=-2147483630\r\n\r\n"
                          "[OTHER]\r\nX=1\r\n");
}

void TestIniValues::writesAppearance()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, expected);

    const fs::path file = pathOf("vorure.ini");
    if (!original.isEmpty())
        QVERIFY(WriteFile(file, original));
    const Appearance appearance{.font = {.name = "Arial", .size = 10.5, .bold = false,
                                         .italic = true},
                                .backColor = 255,
                                .foreColor = DesignedSetting::ForeColor};
    QCOMPARE(WriteFontSettings(file, appearance.font), std::error_code());
    QCOMPARE(WriteColorSettings(file, appearance.backColor, appearance.foreColor),
             std::error_code());
    QCOMPARE(ReadFile(file), expected);
    QCOMPARE(ReadAppearance(file), appearance);

    QCOMPARE(WriteColorSetting(file, BackColorSetting, 0), std::error_code());
    QCOMPARE(ReadColorSetting(file, BackColorSetting), 0);
}

QTEST_GUILESS_MAIN(TestIniValues)
#include "tst_inivalues.moc"
