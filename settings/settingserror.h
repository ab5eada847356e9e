#pragma once

#include <system_error>

// Reasons a save is refused that no errno names.
enum class SettingsError {
    // Neither a folder of the user's own beside the program nor a home folder to keep
    // ~/.config/vorure in: there is nowhere the settings could go.
    NoPlaceForSettings = 1,
    // A FIFO, a socket or a device where the settings file belongs.
    NotARegularFile,
    // A section, key or value that could not be read back as written (a line break, say).
    UnstorableText,
    // The replacement could not be given the file's group, and the members of that group would
    // lose rights they had on the file.
    GroupWouldBeLost,
    // A symbolic link on the way to the file that someone else made, or could re-point: it is
    // another user's, or it, a folder on the way to it, or a folder on the way to its target
    // is open to others.
    UntrustedLink,
    // Root saving into a folder that another user owns or that others may write.
    OthersFolder,
    // A file with several names in a folder others may write: one of the names may have been
    // put there to make the save write into a file of someone's.
    SeveralNamesInOpenFolder,
    // The file's access control list could not be given to the replacement, which would then
    // give its group different rights than the file gave.
    AccessListWouldBeLost,
};

const std::error_category &SettingsErrorCategory();

std::error_code make_error_code(SettingsError error);

template <>
struct std::is_error_code_enum<SettingsError> : std::true_type
{
};
