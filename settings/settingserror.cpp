#include "settings/settingserror.h"

#include <string>

namespace {

class SettingsErrorCategoryImpl final : public std::error_category
{
public:
    const char *name() const noexcept override { return "vorure settings"; }

    std::string message(int value) const override
    {
        switch (static_cast<SettingsError>(value)) {
        case SettingsError::NoPlaceForSettings:
            return "no folder to keep the settings in";
        case SettingsError::NotARegularFile:
            return "not a regular file";
        case SettingsError::UnstorableText:
            return "text that a settings file cannot hold";
        case SettingsError::GroupWouldBeLost:
            return "the file's group cannot be kept";
        case SettingsError::UntrustedLink:
            return "a symbolic link that others could have made or re-pointed";
        case SettingsError::OthersFolder:
            return "a folder that another user owns or others may write";
        case SettingsError::SeveralNamesInOpenFolder:
            return "a file with several names in a folder others may write";
        case SettingsError::AccessListWouldBeLost:
            return "the file's access control list cannot be kept";
        }
        return "unknown settings error " + std::to_string(value);
    }
};

} // namespace

const std::error_category &SettingsErrorCategory()
{
    static const SettingsErrorCategoryImpl category;
    return category;
}

std::error_code make_error_code(SettingsError error)
{
    return {static_cast<int>(error), SettingsErrorCategory()};
}
