#include "settings/inivalues.h"

#include "settings/atomicfile.h"
#include "settings/initext.h"
#include "settings/posixfile.h"
#include "settings/settingserror.h"
#include "settings/textencoding.h"

#include <fcntl.h>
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
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(descriptor.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return LastPosixError();
        }
        if (count == 0)
            return {};
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > MaxIniFileBytes)
            return std::make_error_code(std::errc::file_too_large);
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

std::string ReadIniValue(const fs::path &file, std::string_view section, std::string_view key)
{
    std::string bytes;
    if (ReadSettingsBytes(file, bytes))
        return {};
    const std::optional<std::string> value = IniText(DecodeSettingsBytes(bytes)).value(section, key);
    if (!value)
        return {};
    return std::string(Utf8Prefix(*value, MaxIniValueBytes));
}

std::error_code WriteIniValue(const fs::path &file, std::string_view section, std::string_view key,
                              std::string_view value)
{
    return WriteIniValues(file, section, {{std::string(key), std::string(value)}});
}

std::error_code WriteIniValues(const fs::path &file, std::string_view section,
                               const std::vector<std::pair<std::string, std::string>> &values)
{
    // An empty path would be taken for a file in the current folder.
    if (file.empty())
        return SettingsError::NoPlaceForSettings;
    if (!IsStorable(section, values))
        return SettingsError::UnstorableText;

    std::string bytes;
    bool fileExists = true;
    if (const std::error_code readError = ReadSettingsBytes(file, bytes)) {
        if (readError != std::errc::no_such_file_or_directory)
            return readError;
        fileExists = false;
    }

    // A Shift_JIS file is decoded here and so written back whole in UTF-8.
    const bool keepByteOrderMark = bytes.starts_with(Utf8ByteOrderMark) && IsValidUtf8(bytes);
    IniText text(DecodeSettingsBytes(bytes));
    for (const auto &[key, value] : values)
        text.setValue(section, key, value);
    const std::string updated =
            keepByteOrderMark ? std::string(Utf8ByteOrderMark) + text.text() : text.text();

    if (fileExists && updated == bytes)
        return {};
    // Written, it could never be read again.
    if (updated.size() > MaxIniFileBytes)
        return std::make_error_code(std::errc::file_too_large);
    // The settings folder under the user's configuration folder appears on first use.
    if (!fileExists) {
        if (const std::error_code folderError = MakeFoldersFor(file))
            return folderError;
    }
    return ReplaceFileContents(file, updated);
}


