#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// Replaces the contents of file with bytes so that at every moment the file holds either the old
// or the new contents: a temporary file in the same folder is written, flushed to disk and renamed
// over it. The file keeps its permissions, and its owner and group as far as the system lets the
// caller give them (SettingsError::GroupWouldBeLost when the group's members would lose rights);
// a symbolic link stays a link whose target is replaced. A file or folder that no one may write
// is refused (permission_denied) even for root, as are an empty path
// (SettingsError::NoPlaceForSettings) and a FIFO, socket or device
// (SettingsError::NotARegularFile). On failure the file is left as it was. Temporary files that
// earlier replacements, killed before they were done, left in the folder are removed on the way.
std::error_code ReplaceFileContents(const std::filesystem::path &file, std::string_view bytes);
