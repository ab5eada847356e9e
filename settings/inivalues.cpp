#include "settings/inivalues.h"

#include "settings/atomicfile.h"
#include "settings/initext.h"
#include "settings/posixfile.h"
#include "settings/settingserror.h"
#include "settings/textencoding.h"

#include <algorithm>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A socket cannot be opened at all (ENXIO); that says less than what it is.
std::error_code OpenError(const fs::path &file)
{
    const std::error_code error = LastPosixError();
    struct stat info = {};
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return SettingsError::NotARegularFile;
    return error;
}

// The whole file, if it is a regular file no larger than MaxIniFileBytes.
std::error_code ReadSettingsBytes(const fs::path &file, std::string &bytes)
{
    // O_NONBLOCK: a FIFO put where the settings file belongs must not hang the program.
    UniqueFileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.isOpen())
        return OpenError(file);
    struct stat info = {};
    if (::fstat(descriptor.get(), &info) != 0)
        return LastPosixError();
    if (S_ISDIR(info.st_mode))
        return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(info.st_mode))
        return SettingsError::NotARegularFile;
    if (static_cast<std::uintmax_t>(info.st_size) > MaxIniFileBytes)
        return std::make_error_code(std::errc::file_too_large);

    bytes.clear();
    // The size can change while the file is read; the limit holds for what is actually read.
    return ReadToEnd(descriptor.get(), bytes, MaxIniFileBytes);
}

// Waits until this process holds the exclusive lock on the open folder. A file system that has
// no such locks (some network file systems) leaves the save to go ahead unlocked, as before
// there were locks; a lock that stays taken for SaveLockPatience is an error.
std::error_code LockFolder(int folder)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + SaveLockPatience;
    auto pause = 1ms;
    for (;;) {
        if (::flock(folder, LOCK_EX | LOCK_NB) == 0)
            return {};
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return {};
        if (std::chrono::steady_clock::now() >= deadline)
            return std::make_error_code(std::errc::device_or_resource_busy);
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

bool IsStorable(std::string_view section,
                const std::vector<std::pair<std::string, std::string>> &values)
{
    if (!IniText::isValidName(section))
        return false;
    for (const auto &[key, value] : values) {
        if (!IniText::isValidName(key) || !IniText::isValidValue(value))
            return false;
    }
    return true;
}

} // namespace

IniText ReadIniFile(const fs::path &file)
{
    std::string bytes;
    if (ReadSettingsBytes(file, bytes))
        return IniText();
    return IniText(std::move(bytes));
}

std::string IniValue(const IniText &contents, std::string_view section, std::string_view key)
{
    const std::optional<std::string> value = contents.value(section, key);
    if (!value)
        return {};
    return std::string(Utf8Prefix(*value, MaxIniValueBytes));
}

std::string ReadIniValue(const fs::path &file, std::string_view section, std::string_view key)
{
    return IniValue(ReadIniFile(file), section, key);
}

std::error_code EditIniFile(const fs::path &file,
                            const std::function<std::error_code(IniText &)> &edit)
{
    // An empty path would be taken for a file in the current folder.
    if (file.empty())
        return SettingsError::NoPlaceForSettings;

    // The lock is on the folder, not on the file: the file is replaced by another at every save
    // (a lock on it would go with the old one), and it may not be there yet. Locking the folder
    // needs only the right to read it, and leaves nothing behind in it.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (bool folderMade = false;;) {
        const UniqueFileDescriptor folderLock(
                ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folderLock.isOpen()) {
            if (const std::error_code lockError = LockFolder(folderLock.get()))
                return lockError;
        }

        std::string bytes;
        bool fileExists = true;
        if (const std::error_code readError = ReadSettingsBytes(file, bytes)) {
            if (readError != std::errc::no_such_file_or_directory)
                return readError;
            fileExists = false;
        }
        IniText contents(bytes);
        if (const std::error_code editError = edit(contents))
            return editError;
        const std::string &updated = contents.bytes();

        if (fileExists && updated == bytes)
            return {};
        // Written, it could never be read again.
        if (updated.size() > MaxIniFileBytes)
            return std::make_error_code(std::errc::file_too_large);
        if (!fileExists && file.has_parent_path()) {
            // The settings folder under the user's configuration folder appears on first use.
            if (const std::error_code folderError = MakeFoldersFor(file))
                return folderError;
            // A folder made just now could not be locked before: once more, under the lock.
            if (!folderLock.isOpen() && !folderMade) {
                folderMade = true;
                continue;
            }
        }
        return ReplaceFileContents(file, updated, folderLock.get());
    }
}

std::error_code WriteIniValue(const fs::path &file, std::string_view section, std::string_view key,
                              std::string_view value)
{
    return WriteIniValues(file, section, {{std::string(key), std::string(value)}});
}

std::error_code WriteIniValues(const fs::path &file, std::string_view section,
                               const std::vector<std::pair<std::string, std::string>> &values)
{
    if (file.empty())
        return SettingsError::NoPlaceForSettings;
    if (!IsStorable(section, values))
        return SettingsError::UnstorableText;
    return EditIniFile(file, [&](IniText &contents) -> std::error_code {
        for (const auto &[key, value] : values) {
            if (!contents.setValue(section, key, value))
                return SettingsError::UnstorableText;
        }
        return {};
    });
}
