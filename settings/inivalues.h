#pragma once

#include <filesystem>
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

// A file larger than this is no settings file of ours: reads treat it as missing and writes
// refuse to touch it.
inline constexpr std::uintmax_t MaxIniFileBytes = 1024 * 1024;

// The value under key in section of file, or empty text when the file, the section or the key
// is missing. Never creates anything.
std::string ReadIniValue(const std::filesystem::path &file, std::string_view section,
                         std::string_view key);

// Stores value under key in section of file, creating what is missing. The file is replaced
// atomically (see ReplaceFileContents); on failure it is left exactly as it was and the error
// says why. An empty path, where SettingsFilePath() found no place, is refused with
// SettingsError::NoPlaceForSettings, and a section, key or value that would not read back as
// written with SettingsError::UnstorableText.
std::error_code WriteIniValue(const std::filesystem::path &file, std::string_view section,
                              std::string_view key, std::string_view value);

// Stores several keys of one section in one atomic replacement of the file.
std::error_code WriteIniValues(const std::filesystem::path &file, std::string_view section,
                               const std::vector<std::pair<std::string, std::string>> &values);

