#include "settings/atomicfile.h"

#include "settings/asciitext.h"
#include "settings/posixfile.h"
#include "settings/settingserror.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// As many links as Linux follows before it gives up with ELOOP.
constexpr int MaxSymbolicLinkHops = 40;

// The file that path finally names once every symbolic link at its end is followed; it need
// not exist yet (a dangling link names the file it will create).
fs::path FinalLinkTarget(fs::path path, std::error_code &error)
{
    for (int hop = 0; hop < MaxSymbolicLinkHops; ++hop) {
        const fs::file_status status = fs::symlink_status(path, error);
        if (status.type() == fs::file_type::not_found) {
            error.clear();
            return path;
        }
        if (error)
            return {};
        if (!fs::is_symlink(status))
            return path;
        const fs::path linkTarget = fs::read_symlink(path, error);
        if (error)
            return {};
        path = linkTarget.is_absolute() ? linkTarget : path.parent_path() / linkTarget;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

// A new file gets what any program's new file gets: 0666 less the umask. The umask is read
// from the kernel's report, because umask() can only be queried by setting it, which would
// change it for every other thread for a moment.
mode_t NewFileMode()
{
    constexpr mode_t UsualMode = 0644;
    constexpr std::string_view UmaskField = "Umask:";
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with(UmaskField))
            continue;
        const std::string_view digits =
                TrimAsciiBlanks(std::string_view(line).substr(UmaskField.size()));
        mode_t umaskBits = 0;
        const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), umaskBits, 8);
        if (error != std::errc() || end != digits.data() + digits.size())
            return UsualMode;
        return static_cast<mode_t>(0666 & ~umaskBits);
    }
    return UsualMode;
}

std::error_code WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastPosixError();
        }
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// mkostemp() turns these into letters and digits.
constexpr std::string_view TemporaryNameSuffix = "XXXXXX";

// Temporary files for file are named ".<file's name>.~save-XXXXXX", in the same folder: a name
// that says whose it is and that no one would give a file of their own, since whatever bears it
// may be removed. (Earlier versions named them ".<file's name>.XXXXXX", which a user's backup
// such as ".vorure.ini.backup" matches; those are never removed.)
std::string TemporaryNamePrefix(const fs::path &file)
{
    // Appended rather than "." + name: GCC 12 at -O3 takes the latter for an overlapping copy.
    std::string prefix = file.filename().string();
    prefix.insert(0, 1, '.');
    prefix.append(".~save-");
    return prefix;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || name.size() != prefix.size() + TemporaryNameSuffix.size())
        return false;
    return std::ranges::all_of(name.substr(prefix.size()), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// The temporary file that becomes the new contents. Unless it was renamed into place, it is
// removed again, whichever way the replacement ends. It stays locked until then, on a descriptor
// of its own that outlives the checked close of the written one, so that other saves can tell
// it from the temporary file of a save that was killed.
class TemporaryFile
{
public:
    TemporaryFile(int descriptor, std::string path)
        : m_descriptor(descriptor)
        , m_lock(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0))
        , m_path(std::move(path))
    {
        // Without the lock (a file system that has none) the save still works; only another
        // save might then take this file for abandoned, which makes this one fail, not corrupt.
        if (m_lock.isOpen())
            ::flock(m_lock.get(), LOCK_EX | LOCK_NB);
    }
    ~TemporaryFile()
    {
        // Removed while still locked: no other save ever finds it unlocked.
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int descriptor() const { return m_descriptor.get(); }
    const std::string &path() const { return m_path; }
    std::error_code close() { return m_descriptor.close(); }
    void markRenamed() { m_path.clear(); }

private:
    UniqueFileDescriptor m_descriptor;
    UniqueFileDescriptor m_lock;
    std::string m_path;
};

// A save killed or cut off by a power loss between creating its temporary file and renaming it
// leaves the file behind, and nothing else ever removes it. Only what is certainly such a file
// goes: one of our names, a regular file of this user's with no other name, and unlocked (every
// save holds a lock on its temporary file, so a locked one belongs to a save still running).
// Best effort: nothing here may fail the save.
void RemoveAbandonedTemporaries(const fs::path &folder, const fs::path &file)
{
    const std::string prefix = TemporaryNamePrefix(file);
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path candidate = entry->path();
        if (!IsTemporaryName(candidate.filename().string(), prefix))
            continue;
        const UniqueFileDescriptor descriptor(
                ::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat opened = {};
        if (!descriptor.isOpen() || ::fstat(descriptor.get(), &opened) != 0
            || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid() || opened.st_nlink != 1
            || ::flock(descriptor.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Only the very file that was locked, not one a new save has since made by that name.
        struct stat named = {};
        if (::lstat(candidate.c_str(), &named) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino)
            ::unlink(candidate.c_str());
    }
}

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// The replacement gets the file's owner and group, which an edit in place would have kept.
// Only root may give a file away, so an ordinary user's save makes the file theirs; what lets
// others share it is the group, which anyone may hand a file to if they belong to it.
std::error_code KeepOwnerAndGroup(int descriptor, const struct stat &existing)
{
    struct stat made = {};
    if (::fstat(descriptor, &made) != 0)
        return LastPosixError();
    if (made.st_uid != existing.st_uid
        && ::fchown(descriptor, existing.st_uid, existing.st_gid) == 0)
        return {};
    if (made.st_gid == existing.st_gid
        || ::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) == 0)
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

// Makes the rename itself survive a power cut. By now the new contents are in place and visible,
// so a folder that cannot be synced (some file systems refuse) is no reason to report failure:
// the caller could not undo anything anyway.
void SyncFolder(const fs::path &folder)
{
    UniqueFileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.isOpen())
        ::fsync(descriptor.get());
}

} // namespace

std::error_code ReplaceFileContents(const fs::path &file, std::string_view bytes)
{
    // An empty path would put the file, and its temporary file, in the current folder.
    if (file.empty())
        return SettingsError::NoPlaceForSettings;
    std::error_code error;
    const fs::path target = FinalLinkTarget(file, error);
    if (error)
        return error;

    std::optional<struct stat> existing;
    if (struct stat info = {}; ::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return std::make_error_code(std::errc::is_a_directory);
        if (!S_ISREG(info.st_mode))
            return SettingsError::NotARegularFile;
        // A file no one may write is meant to stay as it is, even for root, whom access()
        // lets write anything; rename() would need only the folder to be writable.
        if ((info.st_mode & AnyWriteBit) == 0)
            return std::make_error_code(std::errc::permission_denied);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return LastPosixError();
        existing = info;
    } else if (errno != ENOENT) {
        return LastPosixError();
    }

    // Same folder as the target, so that rename() replaces it in one step.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The same for a folder no one may write.
    if (struct stat folderInfo = {};
        ::stat(folder.c_str(), &folderInfo) == 0 && (folderInfo.st_mode & AnyWriteBit) == 0)
        return std::make_error_code(std::errc::permission_denied);
    RemoveAbandonedTemporaries(folder, target);
    std::string temporaryPath =
            (folder / (TemporaryNamePrefix(target) + std::string(TemporaryNameSuffix))).string();
    const int descriptor = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (descriptor < 0)
        return LastPosixError();
    TemporaryFile temporary(descriptor, std::move(temporaryPath));

    if (const std::error_code writeError = WriteAll(temporary.descriptor(), bytes))
        return writeError;
    if (existing) {
        // Before the mode: a change of owner clears the set-user-ID and set-group-ID bits.
        if (const std::error_code ownerError = KeepOwnerAndGroup(temporary.descriptor(), *existing))
            return ownerError;
    }
    const mode_t mode = existing ? existing->st_mode & 07777 : NewFileMode();
    if (::fchmod(temporary.descriptor(), mode) != 0)
        return LastPosixError();
    if (::fsync(temporary.descriptor()) != 0)
        return LastPosixError();
    if (const std::error_code closeError = temporary.close())
        return closeError;
    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        return LastPosixError();
    temporary.markRenamed();

    SyncFolder(folder);
    return {};
}
