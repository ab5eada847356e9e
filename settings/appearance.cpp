#include "settings/appearance.h"

#include "settings/initext.h"
#include "settings/inivalues.h"
#include "settings/settingkeys.h"
#include "settings/settingserror.h"
#include "settings/settingtext.h"

#include <algorithm>
#include <array>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Bytes that are neither UTF-8 nor Shift_JIS are read as U+FFFD; a name holding one is no
// longer the name that was written, and no font has it.
constexpr std::string_view ReplacementCharacterUtf8 = "\xEF\xBF\xBD";

bool IsReadableFontName(std::string_view name)
{
    return !name.empty() && name.find(ReplacementCharacterUtf8) == std::string_view::npos;
}

using SettingTexts = std::array<std::pair<std::string_view, std::string>, 6>;

// The canonical text of each of the six settings, as a save writes it.
SettingTexts CanonicalTexts(const Appearance &appearance)
{
    return {{
            {SettingKey::FontName, appearance.font.name},
            {SettingKey::FontSize, PointSizeText(appearance.font.size)},
            {SettingKey::Bold, FlagText(appearance.font.bold)},
            {SettingKey::Italic, FlagText(appearance.font.italic)},
            {SettingKey::BackColor, OleColorText(appearance.backColor)},
            {SettingKey::ForeColor, OleColorText(appearance.foreColor)},
    }};
}

SettingUpdate Update(std::string_view key, std::string loaded, std::string now)
{
    if (loaded == now)
        return SettingUpdate{std::string(key), std::move(loaded), std::move(now)};
    return SettingUpdate{std::string(key), std::nullopt, std::move(now)};
}

} // namespace

Appearance DesignedAppearance()
{
    return Appearance{
        .font = FontSettings{.name = std::string(DesignedSetting::FontName),
                             .size = DesignedSetting::FontSize,
                             .bold = DesignedSetting::Bold,
                             .italic = DesignedSetting::Italic},
        .backColor = DesignedSetting::BackColor,
        .foreColor = DesignedSetting::ForeColor,
    };
}

Appearance AppearanceFromIni(const IniText &contents)
{
    const auto setting = [&](std::string_view key) {
        return IniValue(contents, SettingsSection, key);
    };
    std::string name = setting(SettingKey::FontName);
    return Appearance{
        .font = FontSettings{
                .name = IsReadableFontName(name) ? std::move(name)
                                                 : std::string(DesignedSetting::FontName),
                .size = ParsePointSizeText(setting(SettingKey::FontSize))
                                .value_or(DesignedSetting::FontSize),
                .bold = ParseFlagText(setting(SettingKey::Bold)).value_or(DesignedSetting::Bold),
                .italic = ParseFlagText(setting(SettingKey::Italic))
                                  .value_or(DesignedSetting::Italic),
        },
        .backColor = ParseOleColorText(setting(SettingKey::BackColor))
                             .value_or(DesignedSetting::BackColor),
        .foreColor = ParseOleColorText(setting(SettingKey::ForeColor))
                             .value_or(DesignedSetting::ForeColor),
    };
}

Appearance ReadAppearance(const fs::path &file)
{
    return AppearanceFromIni(ReadIniFile(file));
}

FontSettings ReadFontSettings(const fs::path &file)
{
    return ReadAppearance(file).font;
}

std::int32_t ReadColorSetting(const fs::path &file, const ColorSetting &setting)
{
    return ParseOleColorText(ReadIniValue(file, SettingsSection, setting.key))
            .value_or(setting.designed);
}

std::vector<SettingUpdate> FontUpdates(const FontSettings &loaded, const FontSettings &now)
{
    const SettingTexts before = CanonicalTexts(Appearance{.font = loaded});
    SettingTexts after = CanonicalTexts(Appearance{.font = now});
    // The first four texts are the font's.
    constexpr std::size_t FontKeys = 4;
    std::vector<SettingUpdate> updates;
    for (std::size_t i = 0; i < FontKeys; ++i)
        updates.push_back(Update(before[i].first, before[i].second, std::move(after[i].second)));
    return updates;
}

SettingUpdate ColorUpdate(const ColorSetting &setting, std::int32_t loaded, std::int32_t now)
{
    return Update(setting.key, OleColorText(loaded), OleColorText(now));
}

std::error_code SaveSettings(const fs::path &file, const std::vector<SettingUpdate> &updates)
{
    if (file.empty())
        return SettingsError::NoPlaceForSettings;
    for (const SettingUpdate &update : updates) {
        if (!IniText::isValidName(update.key) || !IniText::isValidValue(update.value))
            return SettingsError::UnstorableText;
    }
    return EditIniFile(file, [&](IniText &contents) -> std::error_code {
        const SettingTexts current = CanonicalTexts(AppearanceFromIni(contents));
        for (const SettingUpdate &update : updates) {
            if (update.loaded) {
                const auto held = std::ranges::find(current, update.key,
                                                    &SettingTexts::value_type::first);
                if (held != current.end() && held->second != *update.loaded)
                    continue;
            }
            if (!contents.setValue(SettingsSection, update.key, update.value))
                return SettingsError::UnstorableText;
        }
        return {};
    });
}

std::error_code WriteFontSettings(const fs::path &file, const FontSettings &font)
{
    return WriteIniValues(file, SettingsSection,
                          {
                                  {std::string(SettingKey::FontName), font.name},
                                  {std::string(SettingKey::FontSize), PointSizeText(font.size)},
                                  {std::string(SettingKey::Bold), FlagText(font.bold)},
                                  {std::string(SettingKey::Italic), FlagText(font.italic)},
                          });
}

std::error_code WriteColorSetting(const fs::path &file, const ColorSetting &setting,
                                  std::int32_t color)
{
    return WriteIniValue(file, SettingsSection, setting.key, OleColorText(color));
}

std::error_code WriteColorSettings(const fs::path &file, std::int32_t backColor,
                                   std::int32_t foreColor)
{
    return WriteIniValues(file, SettingsSection,
                          {
                                  {std::string(SettingKey::BackColor), OleColorText(backColor)},
                                  {std::string(SettingKey::ForeColor), OleColorText(foreColor)},
                          });
}
