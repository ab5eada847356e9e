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
};

const std::error_category &SettingsErrorCategory();

std::error_code make_error_code(SettingsError error);

template <>
struct std::is_error_code_enum<SettingsError> : std::true_type
{
};
