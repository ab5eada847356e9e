// A save replaces the settings file as a whole and keeps what the user set up around it: its
// permissions, access control list and extended attributes, the umask for a new file, symbolic
// links on the way to it, every name of a file with several; a save that fails half-way leaves
// the old file. Links are followed only where no one else could have made or re-pointed them,
// and root writes only into folders no one else owns or may write.

#include "settings/atomicfile.h"
#include "settings/inivalues.h"
#include "settings/settingserror.h"

#include "settingsfixture.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include <array>
#include <memory>
#include <optional>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::error_code)

namespace fs = std::filesystem;

namespace {

mode_t PermissionsOf(const fs::path &file)
{
    struct stat info = {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Another user, for the cases only root can set up; needs no entry in the password database.
constexpr uid_t AliceUid = 4242;

// Everything below folder, hidden or not, with each regular file's contents: what a save that
// was refused must leave exactly as it was.
QStringList Tree(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString entry = QDir(folder).relativeFilePath(it.filePath());
        if (info.isSymLink())
            entry += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isFile())
            entry += QStringLiteral(" = ") + QString::fromUtf8(ReadFile(ToPath(it.filePath())));
        found << entry;
    }
    found.sort();
    return found;
}

// An access control list in the form the kernel keeps it in the attribute
// system.posix_acl_access: a version, then tag, permissions and id per entry, sorted by tag.
QByteArray AccessList(std::initializer_list<std::array<quint32, 3>> entries)
{
    QByteArray list;
    const auto append = [&list](auto value) {
        list.append(reinterpret_cast<const char *>(&value), sizeof value);
    };
    append(quint32(2));
    for (const auto &[tag, permissions, id] : entries) {
        append(quint16(tag));
        append(quint16(permissions));
        append(quint32(id));
    }
    return list;
}

// The kernel's tags of access list entries.
constexpr quint32 OwnerEntry = 0x01, UserEntry = 0x02, GroupEntry = 0x04, MaskEntry = 0x10,
                  OtherEntry = 0x20;
constexpr quint32 NoId = ~0u;

std::optional<QByteArray> Attribute(const fs::path &file, const char *name)
{
    char value[4096];
    const ssize_t size = ::lgetxattr(file.c_str(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return QByteArray(value, size);
}

bool SetAttribute(const fs::path &file, const char *name, const QByteArray &value)
{
    return ::lsetxattr(file.c_str(), name, value.constData(), size_t(value.size()), 0) == 0;
}

bool SameFile(const fs::path &left, const fs::path &right)
{
    struct stat leftInfo = {};
    struct stat rightInfo = {};
    return ::lstat(left.c_str(), &leftInfo) == 0 && ::lstat(right.c_str(), &rightInfo) == 0
        && leftInfo.st_dev == rightInfo.st_dev && leftInfo.st_ino == rightInfo.st_ino;
}

enum class LinkAt { File, FolderOnTheWay };

} // namespace

class TestAtomicSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void permissionsAreKept_data();
    void permissionsAreKept();
    void newFileFollowsUmask_data();
    void newFileFollowsUmask();
    void symbolicLinkStaysLink_data();
    void symbolicLinkStaysLink();
    void failedWriteLeavesNoTrace();

    void linkIsFollowedOnlyWhereNoOneElseCouldMakeIt_data();
    void linkIsFollowedOnlyWhereNoOneElseCouldMakeIt();
    void rootWritesOnlyIntoItsOwnClosedFolders_data();
    void rootWritesOnlyIntoItsOwnClosedFolders();
    void foldersAreMadeOnlyWhereAllowed_data();
    void foldersAreMadeOnlyWhereAllowed();
    void accessListAndAttributesAreKept_data();
    void accessListAndAttributesAreKept();
    void everyNameShowsTheNewContents_data();
    void everyNameShowsTheNewContents();
    void cutOffRewriteIsFinishedByTheNextSave_data();
    void cutOffRewriteIsFinishedByTheNextSave();

private:
    fs::path pathOf(const QString &name) const { return m_settings->pathOf(name); }

    std::unique_ptr<SettingsFixture> m_settings;
};

void TestAtomicSave::init()
{
    m_settings = std::make_unique<SettingsFixture>();
}

void TestAtomicSave::cleanup()
{
    // Whatever a test did, successful or refused writes leave no temporary file behind.
    const QStringList leftovers = m_settings->leftovers();
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u' ')));
    m_settings.reset();
}

void TestAtomicSave::permissionsAreKept_data()
{
    QTest::addColumn<uint>("mode");

    QTest::newRow("private") << 0600u;
    QTest::newRow("group readable") << 0640u;
    QTest::newRow("world readable") << 0644u;
    QTest::newRow("everyone writes") << 0666u;
}

void TestAtomicSave::permissionsAreKept()
{
    QFETCH(uint, mode);

    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
    QCOMPARE(::chmod(file.c_str(), mode), 0);
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), std::error_code());
    QCOMPARE(ReadFile(file), QByteArray("[FONT]\nNAME=New\n"));
    QCOMPARE(uint(PermissionsOf(file)), mode);
}

void TestAtomicSave::newFileFollowsUmask_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("expected");

    QTest::newRow("022") << 022u << 0644u;
    QTest::newRow("077") << 077u << 0600u;
    QTest::newRow("002") << 002u << 0664u;
}

void TestAtomicSave::newFileFollowsUmask()
{
    QFETCH(uint, mask);
    QFETCH(uint, expected);

    const mode_t previous = ::umask(static_cast<mode_t>(mask));
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    const fs::path file = pathOf("vorure.ini");
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "Arial"), std::error_code());
    QCOMPARE(uint(PermissionsOf(file)), expected);
}

void TestAtomicSave::symbolicLinkStaysLink_data()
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

void TestAtomicSave::symbolicLinkStaysLink()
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
            QString(linkText).replace(QStringLiteral("%1"), m_settings->folder()).toStdString();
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

void TestAtomicSave::failedWriteLeavesNoTrace()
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

void TestAtomicSave::linkIsFollowedOnlyWhereNoOneElseCouldMakeIt_data()
{
    QTest::addColumn<LinkAt>("linkAt");
    QTest::addColumn<uint>("linkFolderMode");   // the folder that holds the link
    QTest::addColumn<uint>("targetFolderMode"); // the folder the link leads into
    QTest::addColumn<bool>("alicesLink");       // the link is another user's (root only)
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<std::error_code>("error");

    const std::error_code saved;
    const std::error_code untrusted = SettingsError::UntrustedLink;
    const LinkAt file = LinkAt::File;
    const LinkAt folder = LinkAt::FolderOnTheWay;
    QTest::newRow("own link, both folders closed")
            << file << 0755u << 0755u << false << true << saved;
    QTest::newRow("own link to a file yet to be made, both folders closed")
            << file << 0755u << 0700u << false << false << saved;
    QTest::newRow("link in a folder the group may write")
            << file << 0775u << 0755u << false << true << untrusted;
    QTest::newRow("link in a set-group-ID folder the group may write")
            << file << 02775u << 0755u << false << true << untrusted;
    QTest::newRow("link in a sticky folder everyone may write")
            << file << 01777u << 0755u << false << true << untrusted;
    QTest::newRow("link into a folder the group may write")
            << file << 0755u << 0775u << false << true << untrusted;
    QTest::newRow("link into a sticky folder everyone may write")
            << file << 0755u << 01777u << false << true << untrusted;
    QTest::newRow("link to a file yet to be made, in a sticky folder")
            << file << 0755u << 01777u << false << false << untrusted;
    QTest::newRow("another user's link") << file << 0755u << 0755u << true << true << untrusted;
    QTest::newRow("own folder link, both folders closed")
            << folder << 0755u << 0755u << false << true << saved;
    QTest::newRow("folder link in a folder the group may write")
            << folder << 0775u << 0755u << false << true << untrusted;
    QTest::newRow("folder link into a folder the group may write")
            << folder << 0755u << 0775u << false << true << untrusted;
    QTest::newRow("another user's folder link")
            << folder << 0755u << 0755u << true << true << untrusted;
}

void TestAtomicSave::linkIsFollowedOnlyWhereNoOneElseCouldMakeIt()
{
    QFETCH(LinkAt, linkAt);
    QFETCH(uint, linkFolderMode);
    QFETCH(uint, targetFolderMode);
    QFETCH(bool, alicesLink);
    QFETCH(bool, targetExists);
    QFETCH(std::error_code, error);

    if (alicesLink && !RunningAsRoot())
        QSKIP("giving a link to another user needs root");
    // links/vorure.ini -> ../target/real.ini, or links/vorure -> ../target with the file
    // links/vorure/real.ini.
    const fs::path links = pathOf("links");
    const fs::path target = pathOf("target");
    QVERIFY(fs::create_directory(links));
    QVERIFY(fs::create_directory(target));
    const fs::path real = target / "real.ini";
    if (targetExists)
        QVERIFY(WriteFile(real, "[FONT]\nNAME=Old\n"));
    const fs::path link = linkAt == LinkAt::File ? links / "vorure.ini" : links / "vorure";
    fs::create_symlink(linkAt == LinkAt::File ? "../target/real.ini" : "../target", link);
    const fs::path file = linkAt == LinkAt::File ? link : link / "real.ini";
    if (alicesLink)
        QCOMPARE(::lchown(link.c_str(), AliceUid, AliceUid), 0);
    QCOMPARE(::chmod(links.c_str(), linkFolderMode), 0);
    QCOMPARE(::chmod(target.c_str(), targetFolderMode), 0);
    const QStringList before = Tree(m_settings->folder());

    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), error);
    QCOMPARE(ReplaceFileContents(file, "[FONT]\nNAME=New\n"), error);

    if (error) {
        QCOMPARE(Tree(m_settings->folder()), before);
    } else {
        QVERIFY(fs::is_symlink(link));
        QCOMPARE(ReadFile(real), QByteArray("[FONT]\nNAME=New\n"));
    }
}

void TestAtomicSave::rootWritesOnlyIntoItsOwnClosedFolders_data()
{
    QTest::addColumn<bool>("alicesFolder");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("savedByRoot");

    QTest::newRow("root's closed folder") << false << 0755u << true << true;
    QTest::newRow("another user's folder") << true << 0755u << true << false;
    QTest::newRow("another user's folder, no file yet") << true << 0755u << false << false;
    QTest::newRow("root's folder the group may write") << false << 0775u << true << false;
    QTest::newRow("root's sticky folder everyone may write") << false << 01777u << true << false;
}

void TestAtomicSave::rootWritesOnlyIntoItsOwnClosedFolders()
{
    QFETCH(bool, alicesFolder);
    QFETCH(uint, folderMode);
    QFETCH(bool, fileExists);
    QFETCH(bool, savedByRoot);

    // For anyone else these are folders of their own or shared with others, which they save in.
    if (!RunningAsRoot() && alicesFolder)
        QSKIP("giving a folder to another user needs root");
    const fs::path folder = pathOf("home");
    QVERIFY(fs::create_directory(folder));
    const fs::path file = folder / "vorure.ini";
    if (fileExists)
        QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
    if (alicesFolder) {
        QCOMPARE(::chown(folder.c_str(), AliceUid, AliceUid), 0);
        if (fileExists)
            QCOMPARE(::chown(file.c_str(), AliceUid, AliceUid), 0);
    }
    QCOMPARE(::chmod(folder.c_str(), folderMode), 0);
    const QStringList before = Tree(m_settings->folder());

    const std::error_code error = WriteIniValue(file, "FONT", "NAME", "New");
    if (RunningAsRoot() && !savedByRoot) {
        QCOMPARE(error, std::error_code(SettingsError::OthersFolder));
        QCOMPARE(Tree(m_settings->folder()), before);
    } else {
        QCOMPARE(error, std::error_code());
        QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("New"));
    }
}

void TestAtomicSave::foldersAreMadeOnlyWhereAllowed_data()
{
    QTest::addColumn<QString>("path");       // of the settings file below the test folder
    QTest::addColumn<uint>("configMode");    // of the folder "config", made first
    QTest::addColumn<QString>("folderLink"); // where config/vorure leads, if it is a link
    QTest::addColumn<std::error_code>("error");

    const std::error_code made;
    QTest::newRow("settings folder in a folder of one's own")
            << "config/vorure/vorure.ini" << 0755u << QString() << made;
    QTest::newRow("two folders deep") << "config/a/vorure/vorure.ini" << 0700u << QString()
                                      << made;
    // As the README says, even for root.
    QTest::newRow("a folder no one may write")
            << "config/vorure/vorure.ini" << 0555u << QString()
            << std::make_error_code(std::errc::permission_denied);
    QTest::newRow("a folder link that leads nowhere")
            << "config/vorure/vorure.ini" << 0755u << "../gone"
            << std::make_error_code(std::errc::no_such_file_or_directory);
    QTest::newRow("a folder link that leads into an existing folder")
            << "config/vorure/vorure.ini" << 0755u << "../elsewhere" << made;
}

void TestAtomicSave::foldersAreMadeOnlyWhereAllowed()
{
    QFETCH(QString, path);
    QFETCH(uint, configMode);
    QFETCH(QString, folderLink);
    QFETCH(std::error_code, error);

    const fs::path config = pathOf("config");
    QVERIFY(fs::create_directory(config));
    QVERIFY(fs::create_directory(pathOf("elsewhere")));
    if (!folderLink.isEmpty())
        fs::create_symlink(folderLink.toStdString(), config / "vorure");
    QCOMPARE(::chmod(config.c_str(), configMode), 0);
    const auto reopen = qScopeGuard([&config] { ::chmod(config.c_str(), 0755); });
    const QStringList before = Tree(m_settings->folder());
    const fs::path file = pathOf(path);

    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), error);

    if (error)
        QCOMPARE(Tree(m_settings->folder()), before);
    else
        QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("New"));
}

void TestAtomicSave::accessListAndAttributesAreKept_data()
{
    QTest::addColumn<QByteArray>("accessList"); // empty: none
    QTest::addColumn<QByteArray>("userAttribute");
    QTest::addColumn<QByteArray>("folderDefault"); // the folder's default list, if any

    // Alice may read and write; the group, whose bits in the mode are the mask, may not.
    const QByteArray alice = AccessList({{OwnerEntry, 6, NoId},
                                         {UserEntry, 6, AliceUid},
                                         {GroupEntry, 0, NoId},
                                         {MaskEntry, 6, NoId},
                                         {OtherEntry, 0, NoId}});
    const QByteArray everyoneReads = AccessList({{OwnerEntry, 7, NoId},
                                                 {UserEntry, 6, AliceUid},
                                                 {GroupEntry, 7, NoId},
                                                 {MaskEntry, 7, NoId},
                                                 {OtherEntry, 5, NoId}});
    QTest::newRow("an access list for another user") << alice << QByteArray() << QByteArray();
    QTest::newRow("a user attribute") << QByteArray() << QByteArray("kept") << QByteArray();
    QTest::newRow("both") << alice << QByteArray("kept") << QByteArray();
    QTest::newRow("no list, in a folder whose default gives more")
            << QByteArray() << QByteArray() << everyoneReads;
}

void TestAtomicSave::accessListAndAttributesAreKept()
{
    QFETCH(QByteArray, accessList);
    QFETCH(QByteArray, userAttribute);
    QFETCH(QByteArray, folderDefault);

    const fs::path folder = pathOf("shared");
    QVERIFY(fs::create_directory(folder));
    const fs::path file = folder / "vorure.ini";
    QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
    QCOMPARE(::chmod(file.c_str(), 0640), 0);
    if (!accessList.isEmpty() && !SetAttribute(file, "system.posix_acl_access", accessList))
        QSKIP("the file system here keeps no access control lists");
    if (!userAttribute.isEmpty() && !SetAttribute(file, "user.note", userAttribute))
        QSKIP("the file system here keeps no user attributes");
    if (!folderDefault.isEmpty()
        && !SetAttribute(folder, "system.posix_acl_default", folderDefault))
        QSKIP("the file system here keeps no access control lists");
    const mode_t mode = PermissionsOf(file);

    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), std::error_code());

    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("New"));
    QCOMPARE(Attribute(file, "system.posix_acl_access"),
             accessList.isEmpty() ? std::nullopt : std::optional<QByteArray>(accessList));
    QCOMPARE(Attribute(file, "user.note"),
             userAttribute.isEmpty() ? std::nullopt : std::optional<QByteArray>(userAttribute));
    // The group's bits, the list's mask where there is one, are what they were.
    QCOMPARE(uint(PermissionsOf(file)), uint(mode));
}

void TestAtomicSave::everyNameShowsTheNewContents_data()
{
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<std::error_code>("error");

    QTest::newRow("second name beside it") << "settings/copy.ini" << 0755u << std::error_code();
    QTest::newRow("second name in another folder") << "other/copy.ini" << 0700u
                                                   << std::error_code();
    // Anyone in the group could have made vorure.ini another name of a file of the saver's.
    QTest::newRow("in a folder the group may write")
            << "settings/copy.ini" << 0775u
            << std::error_code(SettingsError::SeveralNamesInOpenFolder);
}

void TestAtomicSave::everyNameShowsTheNewContents()
{
    QFETCH(QString, secondName);
    QFETCH(uint, folderMode);
    QFETCH(std::error_code, error);

    if (RunningAsRoot() && (folderMode & 022) != 0)
        QSKIP("root saves nothing in a folder others may write, as "
              "rootWritesOnlyIntoItsOwnClosedFolders shows");
    const fs::path folder = pathOf("settings");
    QVERIFY(fs::create_directories(folder));
    QVERIFY(fs::create_directories(pathOf("other")));
    const fs::path file = folder / "vorure.ini";
    QVERIFY(WriteFile(file, "; mine\n[FONT]\nNAME=Old\n"));
    QCOMPARE(::chmod(file.c_str(), 0604), 0);
    const fs::path second = pathOf(secondName);
    fs::create_hard_link(file, second);
    QCOMPARE(::chmod(folder.c_str(), folderMode), 0);
    const QStringList before = Tree(m_settings->folder());

    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), error);

    if (error) {
        QCOMPARE(Tree(m_settings->folder()), before);
        return;
    }
    QVERIFY(SameFile(file, second));
    QCOMPARE(ReadFile(second), QByteArray("; mine\n[FONT]\nNAME=New\n"));
    QCOMPARE(uint(PermissionsOf(file)), 0604u);
    QCOMPARE(fs::hard_link_count(file), std::uintmax_t(2));
}

void TestAtomicSave::cutOffRewriteIsFinishedByTheNextSave_data()
{
    QTest::addColumn<bool>("copyInPlace"); // cut off after step 3: the name shows a copy

    QTest::newRow("cut off before the name showed the copy") << false;
    QTest::newRow("cut off while the file was rewritten") << true;
}

void TestAtomicSave::cutOffRewriteIsFinishedByTheNextSave()
{
    QFETCH(bool, copyInPlace);

    // What a rewrite of a file with two names, killed half-way, leaves: the file under the name
    // that marks the rewrite, damaged or whole, and under its own name either the file itself
    // or a whole copy of the new contents.
    const fs::path file = pathOf("vorure.ini");
    const fs::path second = pathOf("copy.ini");
    const fs::path marker = pathOf(".vorure.ini.~rewrite");
    const QByteArray newer("[FONT]\nNAME=Newer\nSize=12\n");
    QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\nSize=12\n"));
    fs::create_hard_link(file, second);
    fs::create_hard_link(file, marker);
    if (copyInPlace) {
        QVERIFY(WriteFile(second, "[FONT]\nNAME=Ne"));
        const fs::path copy = pathOf("copy-of-new");
        QVERIFY(WriteFile(copy, newer));
        fs::rename(copy, file);
    }

    // The next save finds the file under its name whole, whichever it is, and every name ends
    // up showing what it saves.
    const std::string expectedName = copyInPlace ? "Newer" : "Old";
    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), expectedName);
    QCOMPARE(WriteIniValue(file, "FONT", "Size", "20"), std::error_code());

    QVERIFY(!fs::exists(fs::symlink_status(marker)));
    QVERIFY(SameFile(file, second));
    QCOMPARE(ReadIniValue(second, "FONT", "NAME"), expectedName);
    QCOMPARE(ReadIniValue(second, "FONT", "Size"), std::string("20"));
}

QTEST_GUILESS_MAIN(TestAtomicSave)
#include "tst_atomicsave.moc"
