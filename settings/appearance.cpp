#include "settings/appearance.h"

#include "settings/inivalues.h"
#include "settings/settingkeys.h"
#include "settings/settingtext.h"

namespace fs = std::filesystem;

namespace {

std::string ReadSetting(const fs::path &file, std::string_view key)
{
    return ReadIniValue(file, SettingsSection, key);
}

// Bytes that are neither UTF-8 nor Shift_JIS are read as U+FFFD; a name holding one is no
// longer the name that was written, and no font has it.
constexpr std::string_view ReplacementCharacterUtf8 = "\xEF\xBF\xBD";

bool IsReadableFontName(std::string_view name)
{
    return !name.empty() && name.find(ReplacementCharacterUtf8) == std::string_view::npos;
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

FontSettings ReadFontSettings(const fs::path &file)
{
    std::string name = ReadSetting(file, SettingKey::FontName);
    return FontSettings{
        .name = IsReadableFontName(name) ? std::move(name)
                                         : std::string(DesignedSetting::FontName),
        .size = ParsePointSizeText(ReadSetting(file, SettingKey::FontSize))
                        .value_or(DesignedSetting::FontSize),
        .bold = ParseFlagText(ReadSetting(file, SettingKey::Bold)).value_or(DesignedSetting::Bold),
        .italic = ParseFlagText(ReadSetting(file, SettingKey::Italic))
                          .value_or(DesignedSetting::Italic),
    };
}

std::int32_t ReadColorSetting(const fs::path &file, const ColorSetting &setting)
{
    return ParseOleColorText(ReadSetting(file, setting.key)).value_or(setting.designed);
}

Appearance ReadAppearance(const fs::path &file)
{
    return Appearance{
        .font = ReadFontSettings(file),
        .backColor = ReadColorSetting(file, BackColorSetting),
        .foreColor = ReadColorSetting(file, ForeColorSetting),
    };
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
