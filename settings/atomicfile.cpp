#include "settings/atomicfile.h"

#include "settings/posixfile.h"
#include "settings/savefolder.h"
#include "settings/settingserror.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
// The access control list of a file, as every Linux file system that has one names it.
constexpr std::string_view AccessListAttribute = "system.posix_acl_access";
// Names under which other file systems keep a file's access control list.
constexpr std::array<std::string_view, 3> AccessListAttributes = {
        AccessListAttribute, "system.nfs4_acl", "system.richacl"};

std::error_code WriteAll(int descriptor, std::string_view bytes, off_t offset = -1)
{
    while (!bytes.empty()) {
        const ssize_t written = offset < 0 ? ::write(descriptor, bytes.data(), bytes.size())
                                           : ::pwrite(descriptor, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastPosixError();
        }
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        if (offset >= 0)
            offset += written;
    }
    return {};
}

// Temporary files for file are named ".<file's name>.~save-XXXXXX", with six letters or digits,
// in the same folder: a name that says whose it is and that no one would give a file of their
// own, since whatever bears it may be removed: a user's backup such as ".vorure.ini.backup" never
// matches it.
constexpr std::size_t TemporaryNameRandomLength = 6;

std::string TemporaryNamePrefix(std::string_view name)
{
    std::string prefix = ".";
    prefix.append(name);
    prefix.append(".~save-");
    return prefix;
}

// The second name a file with several names has while it is rewritten in place.
std::string RewriteName(std::string_view name)
{
    std::string rewrite = ".";
    rewrite.append(name);
    rewrite.append(".~rewrite");
    return rewrite;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || name.size() != prefix.size() + TemporaryNameRandomLength)
        return false;
    return std::ranges::all_of(name.substr(prefix.size()), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

std::string RandomTemporaryName(std::string_view prefix)
{
    static constexpr std::string_view Letters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, TemporaryNameRandomLength> random = {};
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
        // Without the kernel's randomness a clock makes names unlikely to meet; O_EXCL decides.
        timespec now = {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        auto seed = static_cast<unsigned long>(now.tv_nsec) ^ static_cast<unsigned long>(::getpid());
        for (unsigned char &byte : random) {
            byte = static_cast<unsigned char>(seed);
            seed = seed * 6364136223846793005UL + 1442695040888963407UL;
            byte ^= static_cast<unsigned char>(seed >> 33);
        }
    }
    std::string name(prefix);
    for (const unsigned char byte : random)
        name += Letters[byte % Letters.size()];
    return name;
}

// Holds an exclusive lock on a folder's descriptor for as long as it lives. A caller that already
// holds the lock on the same folder through a descriptor of its own (heldLock) has it: flock()
// would wait on that descriptor's lock forever.
class FolderLock
{
public:
    FolderLock(int descriptor, int heldLock)
        : m_descriptor(descriptor)
    {
        if (IsSameFolder(descriptor, heldLock))
            return;
        int result = 0;
        do {
            result = ::flock(m_descriptor, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        m_locked = result == 0;
    }
    ~FolderLock()
    {
        if (m_locked)
            ::flock(m_descriptor, LOCK_UN);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    static bool IsSameFolder(int descriptor, int other)
    {
        struct stat info = {};
        struct stat otherInfo = {};
        return other >= 0 && ::fstat(descriptor, &info) == 0 && ::fstat(other, &otherInfo) == 0
            && info.st_dev == otherInfo.st_dev && info.st_ino == otherInfo.st_ino;
    }

    int m_descriptor;
    bool m_locked = false;
};

// The temporary file that becomes the new contents. Unless it was renamed into place, it is
// removed again, whichever way the replacement ends. It stays locked until then, on a descriptor
// of its own that outlives the checked close of the written one, so that other saves can tell
// it from the temporary file of a save that was killed.
class TemporaryFile
{
public:
    explicit TemporaryFile(int folder)
        : m_folder(folder)
    {
    }
    ~TemporaryFile()
    {
        // Removed while still locked: no other save ever finds it unlocked.
        if (!m_name.empty())
            ::unlinkat(m_folder, m_name.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    // A new file of the saver's, opened for writing and never through a link.
    std::error_code create(std::string_view prefix, mode_t mode)
    {
        constexpr int Tries = 100;
        for (int attempt = 0; attempt < Tries; ++attempt) {
            std::string name = RandomTemporaryName(prefix);
            UniqueFileDescriptor made(::openat(m_folder, name.c_str(),
                                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                               mode));
            if (!made.isOpen()) {
                if (errno == EEXIST)
                    continue;
                return LastPosixError();
            }
            m_descriptor = std::move(made);
            m_name = std::move(name);
            // Without the lock (a file system that has none) the save still works; only another
            // save might then take this file for abandoned, which makes this one fail, not
            // corrupt.
            m_lock = UniqueFileDescriptor(::fcntl(m_descriptor.get(), F_DUPFD_CLOEXEC, 0));
            if (m_lock.isOpen())
                ::flock(m_lock.get(), LOCK_EX | LOCK_NB);
            return {};
        }
        return std::make_error_code(std::errc::file_exists);
    }

    int descriptor() const { return m_descriptor.get(); }
    const std::string &name() const { return m_name; }
    std::error_code close() { return m_descriptor.close(); }
    void markRenamed() { m_name.clear(); }

private:
    int m_folder;
    UniqueFileDescriptor m_descriptor;
    UniqueFileDescriptor m_lock;
    std::string m_name;
};

// A save killed or cut off by a power loss between creating its temporary file and renaming it
// leaves the file behind, and nothing else ever removes it. Only what is certainly such a file
// goes: one of our names, a regular file of this user's with no other name, and unlocked (every
// save holds a lock on its temporary file, so a locked one belongs to a save still running).
// Best effort: nothing here may fail the save.
void RemoveAbandonedTemporaries(const SaveFolder &folder)
{
    if (!folder.isReadable())
        return;
    const std::string prefix = TemporaryNamePrefix(folder.name());
    const int listing = ::openat(folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR *entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::string> candidates;
    while (const dirent *entry = ::readdir(entries)) {
        if (IsTemporaryName(entry->d_name, prefix))
            candidates.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const std::string &candidate : candidates) {
        const UniqueFileDescriptor descriptor(
                ::openat(folder.descriptor(), candidate.c_str(),
                         O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat opened = {};
        if (!descriptor.isOpen() || ::fstat(descriptor.get(), &opened) != 0
            || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid() || opened.st_nlink != 1
            || ::flock(descriptor.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Only the very file that was locked, not one a new save has since made by that name.
        struct stat named = {};
        if (::fstatat(folder.descriptor(), candidate.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(folder.descriptor(), candidate.c_str(), 0);
    }
}

// What a file system that keeps no owners or modes (FAT, many FUSE file systems) answers to
// fchown() and fchmod().
bool KeepsNoneOfThem(int error)
{
    return error == ENOSYS || error == EOPNOTSUPP;
}

// The replacement gets the file's owner and group, which an edit in place would have kept.
// Only root may give a file away, so an ordinary user's save makes the file theirs; what lets
// others share it is the group, which anyone may hand a file to if they belong to it.
std::error_code KeepOwnerAndGroup(int descriptor, const struct stat &existing)
{
    struct stat made = {};
    if (::fstat(descriptor, &made) != 0)
        return LastPosixError();
    if (made.st_uid != existing.st_uid) {
        if (::fchown(descriptor, existing.st_uid, existing.st_gid) == 0 || KeepsNoneOfThem(errno))
            return {};
    }
    if (made.st_gid == existing.st_gid
        || ::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) == 0
        || KeepsNoneOfThem(errno))
        return {};
    if (errno != EPERM)
        return LastPosixError();
    // The saver is not in the file's group, so the file will be in the saver's own. That takes
    // nothing from anyone unless the group could do more with the file than everyone else.
    const mode_t groupRights = (existing.st_mode & S_IRWXG) >> 3;
    const mode_t otherRights = existing.st_mode & S_IRWXO;
    if ((groupRights & ~otherRights) != 0)
        return SettingsError::GroupWouldBeLost;
    return {};
}

// A file system without Unix modes shows every file with the same made-up mode and refuses to
// change it: there is nothing to keep, as long as the new file gives no one more than the old.
std::error_code KeepMode(int descriptor, mode_t mode)
{
    if (::fchmod(descriptor, mode) == 0)
        return {};
    const std::error_code error = LastPosixError();
    if (!KeepsNoneOfThem(error.value()) && error.value() != EPERM)
        return error;
    struct stat made = {};
    if (::fstat(descriptor, &made) != 0 || (made.st_mode & 07777 & ~mode) != 0)
        return error;
    return {};
}

bool IsAccessList(std::string_view name)
{
    return std::ranges::find(AccessListAttributes, name) != AccessListAttributes.end();
}

// The names of a file's extended attributes; none where the file system keeps none.
std::vector<std::string> AttributeNames(int descriptor)
{
    std::vector<char> buffer;
    for (;;) {
        const ssize_t size = ::flistxattr(descriptor, nullptr, 0);
        if (size <= 0)
            return {};
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t listed = ::flistxattr(descriptor, buffer.data(), buffer.size());
        if (listed >= 0) {
            buffer.resize(static_cast<std::size_t>(listed));
            break;
        }
        if (errno != ERANGE)
            return {};
    }
    std::vector<std::string> names;
    for (std::size_t start = 0; start < buffer.size();) {
        const std::size_t end = std::min(
                static_cast<std::size_t>(std::find(buffer.begin() + static_cast<long>(start),
                                                   buffer.end(), '\0')
                                         - buffer.begin()),
                buffer.size());
        if (end > start)
            names.emplace_back(buffer.data() + start, end - start);
        start = end + 1;
    }
    return names;
}

std::optional<std::vector<char>> AttributeValue(int descriptor, const std::string &name)
{
    std::vector<char> value;
    for (;;) {
        const ssize_t size = ::fgetxattr(descriptor, name.c_str(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t read = ::fgetxattr(descriptor, name.c_str(), value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// A new file gets the access control list its folder gives new files. Where the old file had
// none, the replacement must have none either: the folder's would give others rights that the
// old file did not. Before the mode is set, which an access list would bend to its mask.
std::error_code DropAccessListTheOldFileHadNot(int existing, int made)
{
    for (const std::string &name : AttributeNames(existing)) {
        if (IsAccessList(name))
            return {};
    }
    const std::string name(AccessListAttribute);
    if (::fgetxattr(made, name.c_str(), nullptr, 0) < 0
        || ::fremovexattr(made, name.c_str()) == 0)
        return {};
    return SettingsError::AccessListWouldBeLost;
}

// Gives the replacement the old file's extended attributes: the user's own (user.*), the
// system's (security labels, where the saver may set them) and the access control list. After
// the mode, since setting an access list sets the group bits of the mode to its mask. An
// attribute the replacement cannot take is lost, as a copy made with cp -a would lose it; an
// access list is not, because without it the mode, whose group bits are the list's mask, would
// give the file's group what the list gave only to the users and groups it names.
std::error_code CopyAttributes(int existing, int made)
{
    for (const std::string &name : AttributeNames(existing)) {
        const bool accessList = IsAccessList(name);
        const std::optional<std::vector<char>> value = AttributeValue(existing, name);
        if (!value) {
            if (accessList && errno != ENODATA)
                return SettingsError::AccessListWouldBeLost;
            continue;
        }
        if (::fsetxattr(made, name.c_str(), value->data(), value->size(), 0) != 0 && accessList)
            return SettingsError::AccessListWouldBeLost;
    }
    return {};
}

// Makes a rename or a new name survive a power cut. By then the new contents are in place and
// visible, so a folder that cannot be synced (some file systems refuse) is no reason to report
// failure: the caller could not undo anything anyway.
void SyncFolder(const SaveFolder &folder)
{
    if (folder.isReadable())
        ::fsync(folder.descriptor());
}

// The new contents in a temporary file of the folder, complete and on disk, carrying what the
// existing file carries, if there is one.
std::error_code WriteTemporary(const SaveFolder &folder, TemporaryFile &temporary,
                               std::string_view bytes, int existing,
                               const std::optional<struct stat> &existingInfo)
{
    // A new file gets what any program's new file gets: 0666 less the umask, or what the
    // folder's default access control list says.
    if (const std::error_code error = temporary.create(TemporaryNamePrefix(folder.name()),
                                                       existingInfo ? 0600 : 0666))
        return error;
    if (const std::error_code error = WriteAll(temporary.descriptor(), bytes))
        return error;
    if (existingInfo) {
        // Before the mode: a change of owner clears the set-user-ID and set-group-ID bits.
        if (const std::error_code error = KeepOwnerAndGroup(temporary.descriptor(), *existingInfo))
            return error;
        if (const std::error_code error =
                    DropAccessListTheOldFileHadNot(existing, temporary.descriptor()))
            return error;
        if (const std::error_code error =
                    KeepMode(temporary.descriptor(), existingInfo->st_mode & 07777))
            return error;
        if (const std::error_code error = CopyAttributes(existing, temporary.descriptor()))
            return error;
    }
    if (::fsync(temporary.descriptor()) != 0)
        return LastPosixError();
    return temporary.close();
}

bool SameFile(const struct stat &left, const struct stat &right)
{
    return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
}

// Writes bytes over the whole of the file opened as name in folder, which must still be the
// file expected, and puts it on disk.
std::error_code OverwriteInPlace(const SaveFolder &folder, const std::string &name,
                                 const struct stat &expected, std::string_view bytes)
{
    UniqueFileDescriptor file(
            ::openat(folder.descriptor(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.isOpen())
        return LastPosixError();
    struct stat info = {};
    if (::fstat(file.get(), &info) != 0)
        return LastPosixError();
    if (!SameFile(info, expected))
        return std::make_error_code(std::errc::device_or_resource_busy);
    // Room taken first where the file system can, so that a full disk stops the rewrite before
    // it has changed a byte.
    if (bytes.size() > static_cast<std::size_t>(info.st_size))
        ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size()));
    if (const std::error_code error = WriteAll(file.get(), bytes, 0))
        return error;
    if (::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0)
        return LastPosixError();
    if (::fsync(file.get()) != 0)
        return LastPosixError();
    return file.close();
}

std::error_code ReadWhole(const SaveFolder &folder, const struct stat &expected, std::string &bytes)
{
    UniqueFileDescriptor file(::openat(folder.descriptor(), folder.name().c_str(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info = {};
    if (!file.isOpen() || ::fstat(file.get(), &info) != 0)
        return LastPosixError();
    if (!SameFile(info, expected))
        return std::make_error_code(std::errc::device_or_resource_busy);
    bytes.clear();
    return ReadToEnd(file.get(), bytes, bytes.max_size());
}

// A file with several names cannot be replaced by renaming: the other names, wherever they are,
// would keep the old contents. It is rewritten in place instead, and since a rewrite cut off
// half-way leaves it damaged, the name the program reads is given a whole copy first:
//   1. the new contents go into a temporary file, complete and on disk;
//   2. the file gets one more name, RewriteName(), beside it, which says a rewrite has begun;
//   3. the temporary file is renamed over the file's name: that name now shows the new contents;
//   4. the file itself (the other names and RewriteName()) is rewritten in place and synced;
//   5. RewriteName() is renamed back over the file's name, and the copy goes.
// Cut off at any moment, the file's name shows old or new contents whole, and RewriteName() is
// there exactly while the other names may not show them: FinishRewrite() then does steps 4 and
// 5 again from what the file's name shows. All of it under a lock on the folder, so that two
// saves never take each other's rewrite for a cut-off one.
std::error_code FinishRewrite(const SaveFolder &folder, int heldLock)
{
    const std::string rewriteName = RewriteName(folder.name());
    struct stat rewrite = {};
    if (::fstatat(folder.descriptor(), rewriteName.c_str(), &rewrite, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    // Only where no one else could have put it.
    if (!folder.isClosedToOthers() || !folder.isReadable() || !S_ISREG(rewrite.st_mode))
        return {};
    const FolderLock lock(folder.descriptor(), heldLock);
    struct stat named = {};
    if (::fstatat(folder.descriptor(), rewriteName.c_str(), &rewrite, AT_SYMLINK_NOFOLLOW) != 0
        || ::fstatat(folder.descriptor(), folder.name().c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(named.st_mode) || !S_ISREG(rewrite.st_mode))
        return {};
    if (!SameFile(rewrite, named)) {
        // Steps 4 and 5 of a rewrite that was cut off.
        std::string bytes;
        if (const std::error_code error = ReadWhole(folder, named, bytes))
            return error;
        if (const std::error_code error = OverwriteInPlace(folder, rewriteName, rewrite, bytes))
            return error;
        if (::renameat(folder.descriptor(), rewriteName.c_str(), folder.descriptor(),
                       folder.name().c_str())
            != 0)
            return LastPosixError();
    } else if (::unlinkat(folder.descriptor(), rewriteName.c_str(), 0) != 0) {
        // Cut off before step 3: the file was not touched yet.
        return LastPosixError();
    }
    SyncFolder(folder);
    return {};
}

std::error_code RewriteInPlace(const SaveFolder &folder, int existing,
                               const struct stat &existingInfo, std::string_view bytes,
                               int heldLock)
{
    // Anyone who may write the folder could have given it the second name of a file of the
    // saver's, to have that rewritten.
    if (!folder.isClosedToOthers())
        return SettingsError::SeveralNamesInOpenFolder;
    if (!folder.isReadable())
        return std::make_error_code(std::errc::permission_denied);
    const FolderLock lock(folder.descriptor(), heldLock);
    RemoveAbandonedTemporaries(folder);
    TemporaryFile temporary(folder.descriptor());
    if (const std::error_code error = WriteTemporary(folder, temporary, bytes, existing,
                                                     existingInfo))
        return error;

    const std::string rewriteName = RewriteName(folder.name());
    if (::linkat(folder.descriptor(), folder.name().c_str(), folder.descriptor(),
                 rewriteName.c_str(), 0)
        != 0)
        return LastPosixError();
    struct stat linked = {};
    if (::fstatat(folder.descriptor(), rewriteName.c_str(), &linked, AT_SYMLINK_NOFOLLOW) != 0
        || !SameFile(linked, existingInfo)) {
        ::unlinkat(folder.descriptor(), rewriteName.c_str(), 0);
        return std::make_error_code(std::errc::device_or_resource_busy);
    }
    SyncFolder(folder);
    if (::renameat(folder.descriptor(), temporary.name().c_str(), folder.descriptor(),
                   folder.name().c_str())
        != 0) {
        const std::error_code error = LastPosixError();
        ::unlinkat(folder.descriptor(), rewriteName.c_str(), 0);
        return error;
    }
    temporary.markRenamed();
    SyncFolder(folder);
    // From here on a failure leaves the new contents under the file's name and RewriteName()
    // for the next save to finish the other names.
    if (const std::error_code error = OverwriteInPlace(folder, rewriteName, existingInfo, bytes))
        return error;
    if (::renameat(folder.descriptor(), rewriteName.c_str(), folder.descriptor(),
                   folder.name().c_str())
        != 0)
        return LastPosixError();
    SyncFolder(folder);
    return {};
}

} // namespace

std::error_code ReplaceFileContents(const fs::path &file, std::string_view bytes,
                                    int heldFolderLock)
{
    // An empty path would put the file, and its temporary file, in the current folder.
    if (file.empty())
        return SettingsError::NoPlaceForSettings;
    SaveFolder folder;
    if (const std::error_code error =
                SaveFolder::open(file, SaveFolder::MissingFolders::Refuse, folder))
        return error;
    // A folder no one may write is meant to stay as it is, even for root.
    if ((folder.info().st_mode & AnyWriteBit) == 0)
        return std::make_error_code(std::errc::permission_denied);
    if (const std::error_code error = FinishRewrite(folder, heldFolderLock))
        return error;

    // Opened without following a link and without opening a device, FIFO or socket.
    UniqueFileDescriptor existing(::openat(folder.descriptor(), folder.name().c_str(),
                                           O_PATH | O_NOFOLLOW | O_CLOEXEC));
    std::optional<struct stat> existingInfo;
    if (existing.isOpen()) {
        struct stat info = {};
        if (::fstat(existing.get(), &info) != 0)
            return LastPosixError();
        if (S_ISDIR(info.st_mode))
            return std::make_error_code(std::errc::is_a_directory);
        // A link here was put in since the folder was walked.
        if (S_ISLNK(info.st_mode))
            return SettingsError::UntrustedLink;
        if (!S_ISREG(info.st_mode))
            return SettingsError::NotARegularFile;
        // A file no one may write is meant to stay as it is, even for root, whom access()
        // lets write anything; rename() would need only the folder to be writable.
        if ((info.st_mode & AnyWriteBit) == 0)
            return std::make_error_code(std::errc::permission_denied);
        if (::faccessat(folder.descriptor(), folder.name().c_str(), W_OK,
                        AT_EACCESS | AT_SYMLINK_NOFOLLOW)
            != 0)
            return LastPosixError();
        // Readable for its attributes; the very file that was checked.
        existing = UniqueFileDescriptor(::openat(folder.descriptor(), folder.name().c_str(),
                                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat reopened = {};
        if (!existing.isOpen() || ::fstat(existing.get(), &reopened) != 0)
            return LastPosixError();
        if (!SameFile(reopened, info))
            return std::make_error_code(std::errc::device_or_resource_busy);
        existingInfo = info;
    } else if (errno != ENOENT) {
        return LastPosixError();
    }

    if (existingInfo && existingInfo->st_nlink > 1)
        return RewriteInPlace(folder, existing.get(), *existingInfo, bytes, heldFolderLock);

    RemoveAbandonedTemporaries(folder);
    TemporaryFile temporary(folder.descriptor());
    if (const std::error_code error =
                WriteTemporary(folder, temporary, bytes, existing.get(), existingInfo))
        return error;
    if (::renameat(folder.descriptor(), temporary.name().c_str(), folder.descriptor(),
                   folder.name().c_str())
        != 0)
        return LastPosixError();
    temporary.markRenamed();

    SyncFolder(folder);
    return {};
}

std::error_code MakeFoldersFor(const fs::path &file)
{
    if (file.empty())
        return SettingsError::NoPlaceForSettings;
    SaveFolder folder;
    return SaveFolder::open(file, SaveFolder::MissingFolders::Create, folder);
}
