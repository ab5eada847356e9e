// Who may change the settings file, and what a save may touch: a save keeps the file's owner and
// group, removes only what certainly is a leftover of its own, leaves a file or folder that no one
// may write as it is even when root saves, refuses FIFOs, sockets and devices, and writes nothing
// anywhere when there is no place for the settings. And where a copy of the program keeps its
// settings, for root and for ordinary users.
//
// Other users' saves and runs go through setpriv, which needs root; run as an ordinary user
// (tst_settingsaccess_unprivileged), those cases skip and the rest run with an ordinary user's
// rights.

#include "settings/appearance.h"
#include "settings/atomicfile.h"
#include "settings/inivalues.h"
#include "settings/settingserror.h"

#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::error_code)

namespace fs = std::filesystem;

namespace {

// Ids of users and groups the tests give files to and save as. None needs an entry in the
// password or group database.
constexpr uint RootUid = 0;
constexpr uint DaemonUid = 1;
constexpr uint AliceUid = 4242;
constexpr uint BobUid = 4244;
constexpr uint ShareGid = 4343;
// Stands for the user running the test, and for that user's group.
constexpr uint Myself = ~0u;
// No settings file beside the program.
constexpr uint NoFile = ~0u - 1;

uid_t UidOf(uint id)
{
    return id == Myself ? ::geteuid() : static_cast<uid_t>(id);
}

gid_t GidOf(uint id)
{
    return id == Myself ? ::getegid() : static_cast<gid_t>(id);
}

// A user id that the password database does not know, as on a machine whose users come from a
// directory service that is out of reach.
uid_t UidWithoutPasswordEntry()
{
    uid_t uid = 4250;
    while (::getpwuid(uid) != nullptr)
        ++uid;
    return uid;
}

QString ErrorText(std::error_code error)
{
    return QStringLiteral("%1:%2")
            .arg(QString::fromLatin1(error.category().name()))
            .arg(error.value());
}

// Everything in folder and below, hidden or not, as paths relative to it.
QStringList Entries(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        found << QDir(folder).relativeFilePath(it.filePath());
    }
    found.sort();
    return found;
}

struct Ownership
{
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;

    static std::optional<Ownership> of(const fs::path &file)
    {
        struct stat info = {};
        if (::lstat(file.c_str(), &info) != 0)
            return std::nullopt;
        return Ownership{info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
    }
    bool operator==(const Ownership &) const = default;
};

char *toString(const Ownership &ownership)
{
    return QTest::toString(QStringLiteral("%1:%2 %3")
                                   .arg(ownership.owner)
                                   .arg(ownership.group)
                                   .arg(ownership.mode, 4, 8, QLatin1Char('0')));
}

bool SetOwnership(const fs::path &path, uint owner, uint group, uint mode)
{
    return ::lchown(path.c_str(), UidOf(owner), GidOf(group)) == 0
        && ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

enum class Saver { Me, Alice, AliceInShare, BobInShare };
enum class LeftoverKind { RegularFile, LockedFile, SecondName, SymbolicLink, Folder, Fifo };
enum class Writer {
    ReplaceContents,
    IniValue,
    IniValues,
    FontSettings,
    ColorSetting,
    ColorSettings,
};
enum class SpecialFile { Fifo, Socket, ZeroDevice, NullDevice, LinkLoop };
enum class Runner { Root, OrdinaryUser, UserWithoutPasswordEntry };
enum class Place { Beside, ConfigFolder, Nowhere };

// The probe's output without its line end.
QString ProbeOutput(QProcess &process)
{
    QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (output.endsWith(u'\n'))
        output.chop(1);
    return output;
}

} // namespace

Q_DECLARE_METATYPE(Saver)
Q_DECLARE_METATYPE(LeftoverKind)
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(SpecialFile)
Q_DECLARE_METATYPE(Runner)
Q_DECLARE_METATYPE(Place)

class TestSettingsAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveKeepsOwnerGroupAndMode_data();
    void saveKeepsOwnerGroupAndMode();
    void onlyCertainLeftoversAreRemoved_data();
    void onlyCertainLeftoversAreRemoved();
    void fileOrFolderNoOneMayWriteStays_data();
    void fileOrFolderNoOneMayWriteStays();
    void noPlaceForSettingsWritesNothing_data();
    void noPlaceForSettingsWritesNothing();
    void specialFileIsRefused_data();
    void specialFileIsRefused();
    void settingsPlaceOfACopy_data();
    void settingsPlaceOfACopy();
    void settingsPlaceInAnotherUsersEnvironment_data();
    void settingsPlaceInAnotherUsersEnvironment();

private:
    fs::path pathOf(const QString &name) const;
    // Runs the probe with arguments as uid, group gid and the supplementary groups, through
    // setpriv, in workingFolder with only the environment given; its output without the line end.
    QString runProbeAs(uid_t uid, gid_t gid, const QList<gid_t> &groups,
                       const QString &probe, const QStringList &arguments,
                       const QProcessEnvironment &environment,
                       const QString &workingFolder = QString());
    std::error_code saveAs(Saver saver, const fs::path &file, const std::string &value);

    QString m_setpriv;
    QString m_probe;
    // Nothing of the test's environment but what a sanitizer build needs.
    QProcessEnvironment m_probeEnvironment;
    // Copies of the probe that every user may run.
    QTemporaryDir m_probeFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSettingsAccess::initTestCase()
{
    qRegisterMetaType<std::error_code>();
    m_setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // as_unprivileged.sh puts it beside the test program; in the build tree it is where it was
    // built.
    const QString beside = QCoreApplication::applicationDirPath()
            + QStringLiteral("/vorure_settingsprobe");
    const QString source = QFileInfo::exists(beside) ? beside
                                                     : QStringLiteral(VORURE_SETTINGS_PROBE);
    QVERIFY(m_probeFolder.isValid());
    m_probe = m_probeFolder.filePath(QStringLiteral("vorure_settingsprobe"));
    QVERIFY2(QFile::copy(source, m_probe), qPrintable(source));
    QCOMPARE(::chmod(QFile::encodeName(m_probeFolder.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_probe).constData(), 0755), 0);

    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS"),
                                QStringLiteral("UBSAN_OPTIONS")}) {
        if (own.contains(name))
            m_probeEnvironment.insert(name, own.value(name));
    }
    // The other users the probe runs as must be able to read a sanitizer build's suppressions,
    // which may lie in a folder of root's.
    static const QRegularExpression suppressions(QStringLiteral("(^|:)suppressions=([^:]+)"));
    const QString leakOptions = m_probeEnvironment.value(QStringLiteral("LSAN_OPTIONS"));
    if (const QRegularExpressionMatch match = suppressions.match(leakOptions); match.hasMatch()) {
        const QString copy = m_probeFolder.filePath(QStringLiteral("lsan.supp"));
        QVERIFY(QFile::copy(match.captured(2), copy));
        QCOMPARE(::chmod(QFile::encodeName(copy).constData(), 0644), 0);
        m_probeEnvironment.insert(QStringLiteral("LSAN_OPTIONS"),
                                  QString(leakOptions).replace(match.capturedStart(2),
                                                               match.capturedLength(2), copy));
    }
}

void TestSettingsAccess::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Open to the other users the tests save as.
    QCOMPARE(::chmod(QFile::encodeName(m_folder->path()).constData(), 0755), 0);
}

void TestSettingsAccess::cleanup()
{
    // Folders a test locked must open again for the folder to be removed. Never through a link:
    // chmod follows it, and a test's links lead to /dev/null and /dev/zero.
    QDirIterator it(m_folder->path(),
                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::chmod(QFile::encodeName(it.next()).constData(), 0755);
    m_folder.reset();
}

fs::path TestSettingsAccess::pathOf(const QString &name) const
{
    return ToPath(m_folder->filePath(name));
}

QString TestSettingsAccess::runProbeAs(uid_t uid, gid_t gid, const QList<gid_t> &groups,
                                       const QString &probe, const QStringList &arguments,
                                       const QProcessEnvironment &environment,
                                       const QString &workingFolder)
{
    QStringList groupIds;
    for (const gid_t group : groups)
        groupIds << QString::number(group);
    QStringList setprivArguments = {QStringLiteral("--reuid=%1").arg(uid),
                                    QStringLiteral("--regid=%1").arg(gid)};
    setprivArguments << (groups.isEmpty() ? QStringLiteral("--clear-groups")
                                          : QStringLiteral("--groups=") + groupIds.join(u','));
    setprivArguments << QStringLiteral("--") << probe << arguments;

    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(m_setpriv, setprivArguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(setprivArguments.join(u' ')),
                 process.readAllStandardError().constData());
        return QStringLiteral("(probe failed)");
    }
    return ProbeOutput(process);
}

std::error_code TestSettingsAccess::saveAs(Saver saver, const fs::path &file,
                                           const std::string &value)
{
    if (saver == Saver::Me)
        return WriteIniValue(file, "FONT", "NAME", value);
    const uid_t uid = saver == Saver::BobInShare ? BobUid : AliceUid;
    const QList<gid_t> groups = saver == Saver::Alice ? QList<gid_t>() : QList<gid_t>{ShareGid};
    const QString result = runProbeAs(uid, uid, groups, m_probe,
                                      {QStringLiteral("save"), QFile::decodeName(file.c_str()),
                                       QString::fromStdString(value)},
                                      m_probeEnvironment);
    for (const std::error_code known :
         {std::error_code(), std::make_error_code(std::errc::permission_denied),
          make_error_code(SettingsError::GroupWouldBeLost)}) {
        if (result == ErrorText(known))
            return known;
    }
    qWarning("the save as %u said %s", uid, qPrintable(result));
    return std::make_error_code(std::errc::protocol_error);
}

void TestSettingsAccess::saveKeepsOwnerGroupAndMode_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("folderGroup");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("fileOwner");
    QTest::addColumn<uint>("fileGroup");
    QTest::addColumn<uint>("fileMode");
    QTest::addColumn<std::error_code>("error");
    QTest::addColumn<uint>("ownerAfter");
    QTest::addColumn<uint>("groupAfter");
    // Whether another member of the group can save the file afterwards too.
    QTest::addColumn<bool>("groupStillSaves");

    const std::error_code saved;
    const std::error_code groupLost = SettingsError::GroupWouldBeLost;
    const uint me = Myself;
    const uint root = RootUid;
    const uint daemon = DaemonUid;
    const uint alice = AliceUid;
    const uint bob = BobUid;
    const uint share = ShareGid;
    QTest::newRow("the saver's own file")
            << Saver::Me << me << me << 0755u << me << me << 0640u << saved << me << me << false;
    QTest::newRow("root saves daemon's private file")
            << Saver::Me << root << root << 0755u << daemon << daemon << 0640u << saved << daemon
            << daemon << false;
    // Root writes nothing into a folder that others may write; the group's members still do.
    QTest::newRow("root saves a file of a group")
            << Saver::Me << root << share << 0775u << alice << share << 0664u
            << std::error_code(SettingsError::OthersFolder) << alice << share << true;
    QTest::newRow("a member saves root's file of the group")
            << Saver::BobInShare << root << share << 0775u << root << share << 0664u << saved
            << bob << share << true;
    QTest::newRow("a member saves another member's file of the group")
            << Saver::BobInShare << root << share << 0775u << alice << share << 0664u << saved
            << bob << share << true;
    QTest::newRow("the owner saves in a group of theirs")
            << Saver::AliceInShare << alice << alice << 0755u << alice << share << 0640u << saved
            << alice << share << false;
    QTest::newRow("the owner left a group that could write")
            << Saver::Alice << alice << alice << 0755u << alice << share << 0664u << groupLost
            << alice << share << false;
    QTest::newRow("the owner left a group that alone could read")
            << Saver::Alice << alice << alice << 0755u << alice << share << 0640u << groupLost
            << alice << share << false;
    QTest::newRow("the owner left a group that could do what everyone can")
            << Saver::Alice << alice << alice << 0755u << alice << share << 0644u << saved
            << alice << alice << false;
}

void TestSettingsAccess::saveKeepsOwnerGroupAndMode()
{
    QFETCH(Saver, saver);
    QFETCH(uint, folderOwner);
    QFETCH(uint, folderGroup);
    QFETCH(uint, folderMode);
    QFETCH(uint, fileOwner);
    QFETCH(uint, fileGroup);
    QFETCH(uint, fileMode);
    QFETCH(std::error_code, error);
    QFETCH(uint, ownerAfter);
    QFETCH(uint, groupAfter);
    QFETCH(bool, groupStillSaves);

    const bool everyIdMine = saver == Saver::Me && folderOwner == Myself && folderGroup == Myself
            && fileOwner == Myself && fileGroup == Myself;
    if (!everyIdMine && !RunningAsRoot())
        QSKIP("giving files to other users and saving as them needs root");
    if (saver != Saver::Me && m_setpriv.isEmpty())
        QSKIP("setpriv is missing");

    const fs::path folder = pathOf(QStringLiteral("shared"));
    QVERIFY(fs::create_directory(folder));
    QVERIFY(SetOwnership(folder, folderOwner, folderGroup, folderMode));
    const fs::path file = folder / "vorure.ini";
    QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
    QVERIFY(SetOwnership(file, fileOwner, fileGroup, fileMode));
    const FileState before = FileState::of(file);

    QCOMPARE(saveAs(saver, file, "New"), error);

    const Ownership expected{UidOf(ownerAfter), GidOf(groupAfter), static_cast<mode_t>(fileMode)};
    const std::optional<Ownership> after = Ownership::of(file);
    QVERIFY(after);
    QCOMPARE(*after, expected);
    if (error)
        QVERIFY(FileState::of(file) == before);
    else
        QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("New"));
    if (groupStillSaves) {
        QCOMPARE(saveAs(Saver::AliceInShare, file, "Newer"), std::error_code());
        QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("Newer"));
        QCOMPARE(Ownership::of(file)->group, gid_t(ShareGid));
    }
    QCOMPARE(Entries(QFile::decodeName(folder.c_str())), QStringList{QStringLiteral("vorure.ini")});
}

void TestSettingsAccess::onlyCertainLeftoversAreRemoved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<LeftoverKind>("kind");
    QTest::addColumn<bool>("anotherUsers");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("fileThere");

    const auto regular = LeftoverKind::RegularFile;
    QTest::newRow("abandoned by a killed save")
            << ".vorure.ini.~save-a1B2c3" << regular << false << true << true;
    QTest::newRow("abandoned, digits and capitals")
            << ".vorure.ini.~save-Z9Y8X7" << regular << false << true << true;
    QTest::newRow("abandoned, the settings file gone since")
            << ".vorure.ini.~save-Gone12" << regular << false << true << false;
    QTest::newRow("a backup of the user's")
            << ".vorure.ini.backup" << regular << false << false << true;
    QTest::newRow("six letters after the name")
            << ".vorure.ini.a1B2c3" << regular << false << false << true;
    QTest::newRow("a longer name")
            << ".vorure.ini.~save-a1B2c3.keep" << regular << false << false << true;
    QTest::newRow("a shorter name")
            << ".vorure.ini.~save-a1B2c" << regular << false << false << true;
    QTest::newRow("not a letter")
            << ".vorure.ini.~save-a1B2c_" << regular << false << false << true;
    QTest::newRow("another file's")
            << ".other.ini.~save-a1B2c3" << regular << false << false << true;
    QTest::newRow("not hidden")
            << "vorure.ini.~save-a1B2c3" << regular << false << false << true;
    QTest::newRow("a save still running")
            << ".vorure.ini.~save-Run123" << LeftoverKind::LockedFile << false << false << true;
    QTest::newRow("another user's")
            << ".vorure.ini.~save-Bob123" << regular << true << false << true;
    QTest::newRow("a file that has a second name")
            << ".vorure.ini.~save-Two222" << LeftoverKind::SecondName << false << false << true;
    QTest::newRow("a symbolic link")
            << ".vorure.ini.~save-Lnk123" << LeftoverKind::SymbolicLink << false << false << true;
    QTest::newRow("a folder")
            << ".vorure.ini.~save-Dir123" << LeftoverKind::Folder << false << false << true;
    QTest::newRow("a FIFO")
            << ".vorure.ini.~save-Fif123" << LeftoverKind::Fifo << false << false << true;
}

void TestSettingsAccess::onlyCertainLeftoversAreRemoved()
{
    QFETCH(QString, name);
    QFETCH(LeftoverKind, kind);
    QFETCH(bool, anotherUsers);
    QFETCH(bool, removed);
    QFETCH(bool, fileThere);

    if (anotherUsers && !RunningAsRoot())
        QSKIP("giving a file to another user needs root");
    const fs::path file = pathOf(QStringLiteral("vorure.ini"));
    if (fileThere)
        QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
    const fs::path candidate = pathOf(name);
    const QByteArray cutOff("[FONT]\nNAME=Ha");
    std::optional<int> lock;
    const auto release = qScopeGuard([&lock] {
        if (lock)
            ::close(*lock);
    });
    switch (kind) {
    case LeftoverKind::RegularFile:
    case LeftoverKind::LockedFile:
    case LeftoverKind::SecondName:
        QVERIFY(WriteFile(candidate, cutOff));
        break;
    case LeftoverKind::SymbolicLink:
        QVERIFY(WriteFile(pathOf(QStringLiteral("target")), cutOff));
        fs::create_symlink("target", candidate);
        break;
    case LeftoverKind::Folder:
        QVERIFY(fs::create_directory(candidate));
        break;
    case LeftoverKind::Fifo:
        QCOMPARE(::mkfifo(candidate.c_str(), 0600), 0);
        break;
    }
    if (kind == LeftoverKind::LockedFile) {
        // Another process in the middle of its save holds a lock on its temporary file.
        lock = ::open(candidate.c_str(), O_RDONLY | O_CLOEXEC);
        QVERIFY(*lock >= 0);
        QCOMPARE(::flock(*lock, LOCK_EX | LOCK_NB), 0);
    }
    if (kind == LeftoverKind::SecondName)
        fs::create_hard_link(candidate, pathOf(QStringLiteral("second-name")));
    if (anotherUsers)
        QCOMPARE(::chown(candidate.c_str(), BobUid, BobUid), 0);
    const QStringList before = Entries(m_folder->path());

    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), std::error_code());

    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("New"));
    QStringList expected = before;
    if (removed)
        expected.removeOne(name);
    if (!fileThere)
        expected.append(QStringLiteral("vorure.ini"));
    expected.sort();
    QCOMPARE(Entries(m_folder->path()), expected);
    if (!removed) {
        const fs::file_status status = fs::symlink_status(candidate);
        QCOMPARE(fs::is_symlink(status), kind == LeftoverKind::SymbolicLink);
        QCOMPARE(fs::is_directory(status), kind == LeftoverKind::Folder);
        QCOMPARE(fs::is_fifo(status), kind == LeftoverKind::Fifo);
        if (fs::is_regular_file(status) || fs::is_symlink(status))
            QCOMPARE(ReadFile(candidate), cutOff);
    }
}

void TestSettingsAccess::fileOrFolderNoOneMayWriteStays_data()
{
    QTest::addColumn<int>("fileMode"); // -1: no file yet
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<std::error_code>("error");

    const auto denied = std::make_error_code(std::errc::permission_denied);
    QTest::newRow("a file everyone may only read") << 0444 << 0755u << denied;
    QTest::newRow("a file only its owner may read") << 0400 << 0755u << denied;
    QTest::newRow("a file without any rights") << 0000 << 0755u << denied;
    QTest::newRow("a folder everyone may only read") << 0644 << 0555u << denied;
    QTest::newRow("a folder everyone may only read, no file yet") << -1 << 0555u << denied;
    QTest::newRow("a file and a folder the owner may write") << 0644 << 0755u << std::error_code();
    QTest::newRow("no file yet in a folder the owner may write") << -1 << 0755u
                                                                 << std::error_code();
}

void TestSettingsAccess::fileOrFolderNoOneMayWriteStays()
{
    QFETCH(int, fileMode);
    QFETCH(uint, folderMode);
    QFETCH(std::error_code, error);

    const fs::path folder = pathOf(QStringLiteral("settings"));
    QVERIFY(fs::create_directory(folder));
    const fs::path file = folder / "vorure.ini";
    if (fileMode >= 0) {
        QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
        QCOMPARE(::chmod(file.c_str(), static_cast<mode_t>(fileMode)), 0);
    }
    QCOMPARE(::chmod(folder.c_str(), static_cast<mode_t>(folderMode)), 0);
    const FileState before = FileState::of(file);
    const std::optional<Ownership> ownershipBefore = Ownership::of(file);

    // RootUid passes every check of access() and open(): only the mode bits can say no.
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), error);
    QCOMPARE(ReplaceFileContents(file, "[FONT]\nNAME=New\n"), error);

    if (error) {
        QVERIFY(FileState::of(file) == before);
        QVERIFY(Ownership::of(file) == ownershipBefore);
    } else {
        QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("New"));
    }
    QStringList expected;
    if (fileMode >= 0 || !error)
        expected << QStringLiteral("vorure.ini");
    QCOMPARE(Entries(QFile::decodeName(folder.c_str())), expected);
}

void TestSettingsAccess::noPlaceForSettingsWritesNothing_data()
{
    QTest::addColumn<Writer>("writer");

    QTest::newRow("ReplaceFileContents") << Writer::ReplaceContents;
    QTest::newRow("WriteIniValue") << Writer::IniValue;
    QTest::newRow("WriteIniValues") << Writer::IniValues;
    QTest::newRow("WriteFontSettings") << Writer::FontSettings;
    QTest::newRow("WriteColorSetting") << Writer::ColorSetting;
    QTest::newRow("WriteColorSettings") << Writer::ColorSettings;
}

void TestSettingsAccess::noPlaceForSettingsWritesNothing()
{
    QFETCH(Writer, writer);

    // An empty path is relative: anything written for it would land in the current folder.
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder->path()));
    const auto goBack = qScopeGuard([&previousFolder] { QDir::setCurrent(previousFolder); });

    const fs::path nowhere;
    std::error_code error;
    switch (writer) {
    case Writer::ReplaceContents:
        error = ReplaceFileContents(nowhere, "[FONT]\nNAME=New\n");
        break;
    case Writer::IniValue:
        error = WriteIniValue(nowhere, "FONT", "NAME", "New");
        break;
    case Writer::IniValues:
        error = WriteIniValues(nowhere, "FONT", {{"NAME", "New"}, {"Size", "12"}});
        break;
    case Writer::FontSettings:
        error = WriteFontSettings(nowhere, DesignedAppearance().font);
        break;
    case Writer::ColorSetting:
        error = WriteColorSetting(nowhere, BackColorSetting, 255);
        break;
    case Writer::ColorSettings:
        error = WriteColorSettings(nowhere, 255, 0);
        break;
    }
    QCOMPARE(error, std::error_code(SettingsError::NoPlaceForSettings));
    QCOMPARE(Entries(m_folder->path()), QStringList());
    QCOMPARE(ReadIniValue(nowhere, "FONT", "NAME"), std::string());
    QCOMPARE(ReadAppearance(nowhere), DesignedAppearance());
}

void TestSettingsAccess::specialFileIsRefused_data()
{
    QTest::addColumn<SpecialFile>("special");
    QTest::addColumn<std::error_code>("error");

    const std::error_code notRegular = SettingsError::NotARegularFile;
    QTest::newRow("FIFO") << SpecialFile::Fifo << notRegular;
    QTest::newRow("socket") << SpecialFile::Socket << notRegular;
    QTest::newRow("link to /dev/zero") << SpecialFile::ZeroDevice << notRegular;
    QTest::newRow("link to /dev/null") << SpecialFile::NullDevice << notRegular;
    QTest::newRow("links in a loop")
            << SpecialFile::LinkLoop
            << std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

void TestSettingsAccess::specialFileIsRefused()
{
    QFETCH(SpecialFile, special);
    QFETCH(std::error_code, error);

    const fs::path file = pathOf(QStringLiteral("vorure.ini"));
    switch (special) {
    case SpecialFile::Fifo:
        QCOMPARE(::mkfifo(file.c_str(), 0644), 0);
        break;
    case SpecialFile::Socket:
        QVERIFY(MakeSocket(file));
        break;
    case SpecialFile::ZeroDevice:
        fs::create_symlink("/dev/zero", file);
        break;
    case SpecialFile::NullDevice:
        fs::create_symlink("/dev/null", file);
        break;
    case SpecialFile::LinkLoop:
        fs::create_symlink("loop.ini", file);
        fs::create_symlink("vorure.ini", pathOf(QStringLiteral("loop.ini")));
        break;
    }
    const QStringList before = Entries(m_folder->path());
    const fs::file_status kind = fs::symlink_status(file);

    // Neither hangs on a FIFO without a writer nor reads /dev/zero without end.
    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string());
    QCOMPARE(ReadAppearance(file), DesignedAppearance());
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), error);
    QCOMPARE(WriteColorSettings(file, 255, 0), error);
    QCOMPARE(ReplaceFileContents(file, "[FONT]\nNAME=New\n"), error);

    QCOMPARE(Entries(m_folder->path()), before);
    QCOMPARE(int(fs::symlink_status(file).type()), int(kind.type()));
}

void TestSettingsAccess::settingsPlaceOfACopy_data()
{
    QTest::addColumn<Runner>("runner");
    QTest::addColumn<bool>("wayClosedToOthers"); // the folder above the program's: 0700, else 0755
    QTest::addColumn<uint>("folderOwner");       // Myself: the runner
    QTest::addColumn<uint>("folderGroup");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("settingsFileOwner");
    QTest::addColumn<Place>("place");

    const uint none = NoFile;
    const uint runner = Myself;
    const uint root = RootUid;
    const uint alice = AliceUid;
    const uint share = ShareGid;
    const Place beside = Place::Beside;
    const Place config = Place::ConfigFolder;
    // Root's runs: an installed program must not make root's settings everyone's.
    QTest::newRow("root, installed program")
            << Runner::Root << false << root << root << 0755u << none << config;
    QTest::newRow("root, installed program with root's settings beside it")
            << Runner::Root << false << root << root << 0755u << root << config;
    QTest::newRow("root, a copy no one else can reach, no settings")
            << Runner::Root << true << root << root << 0755u << none << config;
    QTest::newRow("root, a copy no one else can reach, with its settings")
            << Runner::Root << true << root << root << 0755u << root << beside;
    QTest::newRow("root, a read-only copy no one else can reach, with its settings")
            << Runner::Root << true << root << root << 0555u << root << beside;
    QTest::newRow("root, a read-only copy no one else can reach, no settings")
            << Runner::Root << true << root << root << 0555u << none << config;
    QTest::newRow("root, another user's copy")
            << Runner::Root << false << alice << alice << 0755u << alice << config;
    // An ordinary user's: a copy in their own folder is portable where it keeps its settings;
    // a folder of programs, even the user's own ~/.local/bin, is no place to begin keeping them.
    QTest::newRow("user, a copy in their folder, no settings")
            << Runner::OrdinaryUser << false << runner << runner << 0755u << none << config;
    QTest::newRow("user, a copy in their folder with its settings")
            << Runner::OrdinaryUser << false << runner << runner << 0755u << runner << beside;
    QTest::newRow("user, a copy in their folder no one else can reach, no settings")
            << Runner::OrdinaryUser << true << runner << runner << 0700u << none << config;
    QTest::newRow("user, a copy in their folder no one else can reach, with its settings")
            << Runner::OrdinaryUser << true << runner << runner << 0700u << runner << beside;
    QTest::newRow("user, a read-only copy with its settings")
            << Runner::OrdinaryUser << false << runner << runner << 0555u << runner << beside;
    QTest::newRow("user, a read-only copy, no settings")
            << Runner::OrdinaryUser << false << runner << runner << 0555u << none << config;
    QTest::newRow("user, a read-only copy with settings of root's")
            << Runner::OrdinaryUser << false << runner << runner << 0555u << root << config;
    QTest::newRow("user, installed program with root's settings beside it")
            << Runner::OrdinaryUser << false << root << root << 0755u << root << config;
    QTest::newRow("user, a folder of their group's")
            << Runner::OrdinaryUser << false << root << share << 0775u << none << config;
    // No home, no password entry, no folder of one's own: the settings have no place at all.
    QTest::newRow("user without a password entry or home")
            << Runner::UserWithoutPasswordEntry << false << root << root << 0555u << none
            << Place::Nowhere;
}

void TestSettingsAccess::settingsPlaceOfACopy()
{
    QFETCH(Runner, runner);
    QFETCH(bool, wayClosedToOthers);
    QFETCH(uint, folderOwner);
    QFETCH(uint, folderGroup);
    QFETCH(uint, folderMode);
    QFETCH(uint, settingsFileOwner);
    QFETCH(Place, place);

    // As root, the ordinary user is AliceUid, through setpriv; otherwise it is whoever runs this.
    const bool switchUser = RunningAsRoot() && runner != Runner::Root;
    if (!RunningAsRoot()) {
        if (runner != Runner::OrdinaryUser)
            QSKIP("runs as root or as a user only root can switch to");
        if (folderOwner != Myself || folderGroup != Myself
            || (settingsFileOwner != NoFile && settingsFileOwner != Myself))
            QSKIP("giving files to other users needs root");
    }
    if (switchUser && m_setpriv.isEmpty())
        QSKIP("setpriv is missing");
    const uid_t runnerUid = runner == Runner::UserWithoutPasswordEntry
            ? UidWithoutPasswordEntry()
            : (switchUser ? AliceUid : ::geteuid());
    const gid_t runnerGid = runner == Runner::Root || !switchUser ? ::getegid() : runnerUid;
    const auto uidOf = [&](uint id) { return id == Myself ? runnerUid : static_cast<uid_t>(id); };
    const auto gidOf = [&](uint id) { return id == Myself ? runnerGid : static_cast<gid_t>(id); };

    const fs::path way = pathOf(QStringLiteral("way"));
    const fs::path folder = way / "app";
    QVERIFY(fs::create_directories(folder));
    QCOMPARE(::chown(way.c_str(), runnerUid, runnerGid), 0);
    QCOMPARE(::chmod(way.c_str(), wayClosedToOthers ? 0700 : 0755), 0);
    const QString program = QFile::decodeName((folder / "vorure").c_str());
    QVERIFY(QFile::copy(m_probe, program));
    QCOMPARE(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    if (settingsFileOwner != NoFile) {
        QVERIFY(WriteFile(folder / "vorure.ini", "[FONT]\nNAME=Beside\n"));
        QCOMPARE(::chown((folder / "vorure.ini").c_str(), uidOf(settingsFileOwner),
                         gidOf(settingsFileOwner)),
                 0);
    }
    QCOMPARE(::chown(folder.c_str(), uidOf(folderOwner), gidOf(folderGroup)), 0);
    QCOMPARE(::chmod(folder.c_str(), static_cast<mode_t>(folderMode)), 0);

    // A folder the runner may write in, for a save that goes astray into the current folder.
    const fs::path current = pathOf(QStringLiteral("current"));
    QVERIFY(fs::create_directory(current));
    QCOMPARE(::chmod(current.c_str(), 0777), 0);
    const QString configHome = m_folder->filePath(QStringLiteral("config"));
    QProcessEnvironment environment = m_probeEnvironment;
    if (runner != Runner::UserWithoutPasswordEntry) {
        environment.insert(QStringLiteral("HOME"), m_folder->filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    }

    const QString expected = place == Place::Beside
            ? QFile::decodeName((folder / "vorure.ini").c_str())
            : place == Place::ConfigFolder ? configHome + QStringLiteral("/vorure/vorure.ini")
                                           : QString();
    const auto run = [&](const QStringList &arguments) {
        if (switchUser || runner == Runner::Root)
            return runProbeAs(runnerUid, runnerUid, {}, program, arguments, environment,
                              QFile::decodeName(current.c_str()));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QFile::decodeName(current.c_str()));
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QStringLiteral("(probe failed)");
        return ProbeOutput(process);
    };
    QCOMPARE(run({QStringLiteral("path")}), expected);

    if (place == Place::Nowhere) {
        // A save refuses, and nothing is written where the program happens to be run from.
        QCOMPARE(run({QStringLiteral("save-own"), QStringLiteral("New")}),
                 ErrorText(SettingsError::NoPlaceForSettings));
        QCOMPARE(Entries(QFile::decodeName(current.c_str())), QStringList());
    }
}

void TestSettingsAccess::settingsPlaceInAnotherUsersEnvironment_data()
{
    // Folders under a fresh folder: "runner" is the runner's own, "other" another user's (for
    // root alice's, for alice bob's), "missing" does not exist; "" leaves the variable unset.
    QTest::addColumn<Runner>("runner");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("configHome");
    // "root-home": root's home from the password database; "" for no place at all.
    QTest::addColumn<QString>("expected");

    // sudo -E, su -m and plain su leave the user's HOME or XDG_CONFIG_HOME to root.
    QTest::newRow("root with another user's home and configuration folder")
            << Runner::Root << "other" << "other/.config" << "root-home/.config";
    QTest::newRow("root with another user's home")
            << Runner::Root << "other" << "" << "root-home/.config";
    QTest::newRow("root with another user's configuration folder")
            << Runner::Root << "runner" << "other/.config" << "runner/.config";
    QTest::newRow("root with a home that does not exist")
            << Runner::Root << "missing" << "" << "root-home/.config";
    // The same rule for everyone; alice has no entry in the password database to fall back on.
    QTest::newRow("a user with another user's configuration folder")
            << Runner::OrdinaryUser << "runner" << "other/.config" << "runner/.config";
    QTest::newRow("a user with another user's home") << Runner::OrdinaryUser << "other" << ""
                                                     << "";
    QTest::newRow("a user with a home that does not exist")
            << Runner::OrdinaryUser << "missing" << "" << "";
    QTest::newRow("a user's own configuration folder, not made yet")
            << Runner::OrdinaryUser << "missing" << "runner/config" << "runner/config";
}

void TestSettingsAccess::settingsPlaceInAnotherUsersEnvironment()
{
    QFETCH(Runner, runner);
    QFETCH(QString, home);
    QFETCH(QString, configHome);
    QFETCH(QString, expected);
    if (!RunningAsRoot())
        QSKIP("giving folders to other users and running as them needs root");
    if (m_setpriv.isEmpty())
        QSKIP("setpriv is missing");

    const uid_t runnerUid = runner == Runner::Root ? RootUid : AliceUid;
    const uid_t otherUid = runner == Runner::Root ? AliceUid : BobUid;
    const fs::path own = pathOf(QStringLiteral("runner"));
    const fs::path other = pathOf(QStringLiteral("other"));
    QVERIFY(fs::create_directories(own));
    QVERIFY(fs::create_directories(other / ".config"));
    QCOMPARE(::chown(own.c_str(), runnerUid, runnerUid), 0);
    QCOMPARE(::chown(other.c_str(), otherUid, otherUid), 0);
    QCOMPARE(::chown((other / ".config").c_str(), otherUid, otherUid), 0);
    // A copy of the program with no settings beside it, in a folder of root's.
    const fs::path programFolder = pathOf(QStringLiteral("app"));
    QVERIFY(fs::create_directory(programFolder));
    const QString program = QFile::decodeName((programFolder / "vorure").c_str());
    QVERIFY(QFile::copy(m_probe, program));
    QCOMPARE(::chmod(QFile::encodeName(program).constData(), 0755), 0);

    QProcessEnvironment environment = m_probeEnvironment;
    if (!home.isEmpty())
        environment.insert(QStringLiteral("HOME"), m_folder->filePath(home));
    if (!configHome.isEmpty())
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder->filePath(configHome));
    const passwd *rootEntry = ::getpwuid(RootUid);
    QVERIFY(rootEntry != nullptr);
    QString wanted;
    if (expected.startsWith(QStringLiteral("root-home/")))
        wanted = QFile::decodeName(rootEntry->pw_dir) + expected.mid(9);
    else if (!expected.isEmpty())
        wanted = m_folder->filePath(expected);
    if (!wanted.isEmpty())
        wanted += QStringLiteral("/vorure/vorure.ini");
    const QStringList otherBefore = Entries(QFile::decodeName(other.c_str()));

    QCOMPARE(runProbeAs(runnerUid, runnerUid, {}, program, {QStringLiteral("path")}, environment),
             wanted);
    if (runner != Runner::Root) {
        // A save goes to the place chosen, or nowhere; never into the other user's folders.
        const QString saved = runProbeAs(runnerUid, runnerUid, {}, program,
                                         {QStringLiteral("save-own"), QStringLiteral("New")},
                                         environment);
        QCOMPARE(saved, wanted.isEmpty() ? ErrorText(SettingsError::NoPlaceForSettings)
                                         : ErrorText(std::error_code()));
    }
    QCOMPARE(Entries(QFile::decodeName(other.c_str())), otherBefore);
    QVERIFY(!fs::exists(pathOf(QStringLiteral("missing"))));
}

QTEST_GUILESS_MAIN(TestSettingsAccess)
#include "tst_settingsaccess.moc"
