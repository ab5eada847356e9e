#pragma once

#include "settings/initext.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

// The settings procedures. Every call goes to the file itself: nothing is cached, so a value
// written is what the very next read returns.

// The longest value a read hands back, in bytes of UTF-8; longer values are cut back to the
// last whole character that fits.
inline constexpr std::size_t MaxIniValueBytes = 254;

// A file larger than this is no settings file of ours: reads treat it as missing, and a save
// that would make the file larger than this is refused.
inline constexpr std::uintmax_t MaxIniFileBytes = 1024 * 1024;

// How long a save waits for another program's save of the same file to end.
inline constexpr std::chrono::milliseconds SaveLockPatience{10000};

// The contents of file, read once for looking up several values; empty when ReadIniValue would
// find nothing in it (a missing, unreadable or too large file). Never creates anything.
IniText ReadIniFile(const std::filesystem::path &file);

// The value under key in section of contents read by ReadIniFile, as ReadIniValue gives it.
std::string IniValue(const IniText &contents, std::string_view section, std::string_view key);

// The value under key in section of file, or empty text when the file, the section or the key
// is missing. Never creates anything.
std::string ReadIniValue(const std::filesystem::path &file, std::string_view section,
                         std::string_view key);

// Changes the file by edit, which is handed the file's contents as they are now and either
// changes them or gives the reason they cannot be (returned as it is, with nothing written).
// Read, edit and write happen while the folder that holds the file is locked, so that two
// programs saving at once each change the file as the other left it and neither change is lost;
// edit may be called more than once. Unchanged contents are not written. The file is replaced
// atomically (see ReplaceFileContents); on failure it is left exactly as it was and the error
// says why. An empty path, where SettingsFilePath() found no place, is refused with
// SettingsError::NoPlaceForSettings.
std::error_code EditIniFile(const std::filesystem::path &file,
                            const std::function<std::error_code(IniText &)> &edit);

// Stores value under key in section of file, creating what is missing, through EditIniFile. A
// section, key or value that would not read back as written is refused with
// SettingsError::UnstorableText.
std::error_code WriteIniValue(const std::filesystem::path &file, std::string_view section,
                              std::string_view key, std::string_view value);

// Stores several keys of one section in one atomic replacement of the file.
std::error_code WriteIniValues(const std::filesystem::path &file, std::string_view section,
                               const std::vector<std::pair<std::string, std::string>> &values);
