#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// Replaces the contents of file with bytes so that at every moment the file holds either the old
// or the new contents: a temporary file in the same folder is written, flushed to disk and renamed
// over it. The folder is reached as SaveFolder describes: symbolic links are followed only where
// no one else could have made or re-pointed them, and root saves only into folders no one else
// owns or may write.
//
// The replacement keeps what the file carries: its permissions, its owner and group as far as
// the system lets the caller give them (SettingsError::GroupWouldBeLost when the group's members
// would lose rights), its access control list (SettingsError::AccessListWouldBeLost where it
// cannot be kept) and its other extended attributes as far as the system takes them. Where the
// file system keeps no modes or owners at all, there is nothing to keep and the save goes on.
//
// A file with several names (hard links) is rewritten in place, so that every name shows the new
// contents, while its own name always shows old or new contents whole; a rewrite cut off
// half-way is finished by the next save. Only in a folder no one else may write
// (SettingsError::SeveralNamesInOpenFolder).
//
// A file or folder that no one may write is refused (permission_denied) even for root, as are
// an empty path (SettingsError::NoPlaceForSettings) and a FIFO, socket or device
// (SettingsError::NotARegularFile). On failure the file is left as it was. Temporary files that
// earlier replacements, killed before they were done, left in the folder are removed on the way.
// Not QSaveFile: settings/ is plain C++ without Qt, and all of the above is checked on descriptors.
// heldFolderLock is a descriptor of a folder on which the caller holds an exclusive flock (or -1):
// when it is the file's folder, the save relies on that lock instead of taking its own.
std::error_code ReplaceFileContents(const std::filesystem::path &file, std::string_view bytes,
                                    int heldFolderLock = -1);

// Makes the folders on the way to file that are missing, as SaveFolder allows.
std::error_code MakeFoldersFor(const std::filesystem::path &file);
