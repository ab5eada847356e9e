#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// Replaces the contents of file with bytes so that at every moment the file holds either the old
// or the new contents: a temporary file in the same folder is written, flushed to disk and renamed
// over it. The file's permissions are kept, and a symbolic link stays a link whose target is
// replaced. On failure the file is left as it was. Temporary files that earlier replacements,
// killed before they were done, left in the folder are removed on the way.
std::error_code ReplaceFileContents(const std::filesystem::path &file, std::string_view bytes);
