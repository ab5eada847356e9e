#pragma once

#include "settings/olecolorbits.h"

#include <cstdint>
#include <string_view>

// The one section of the settings file and its six keys, spelled as they are written.
inline constexpr std::string_view SettingsSection = "FONT";

namespace SettingKey {
inline constexpr std::string_view FontName = "NAME";
inline constexpr std::string_view FontSize = "Size";
inline constexpr std::string_view Bold = "Bold";
inline constexpr std::string_view Italic = "Italic";
inline constexpr std::string_view BackColor = "BKCOLOR";
inline constexpr std::string_view ForeColor = "FTCOLOR";
} // namespace SettingKey

// The designed look, used for every key that is missing or cannot be converted.
namespace DesignedSetting {
inline constexpr std::string_view FontName = "ＭＳ Ｐゴシック";
inline constexpr double FontSize = 9.0;
inline constexpr bool Bold = true;
inline constexpr bool Italic = false;
inline constexpr std::int32_t BackColor = SystemColor(1);  // the desktop
inline constexpr std::int32_t ForeColor = SystemColor(18); // button text
} // namespace DesignedSetting

// The two colour settings, each with its key and its designed value.
struct ColorSetting
{
    std::string_view key;
    std::int32_t designed;
};
inline constexpr ColorSetting BackColorSetting{SettingKey::BackColor, DesignedSetting::BackColor};
inline constexpr ColorSetting ForeColorSetting{SettingKey::ForeColor, DesignedSetting::ForeColor};

// The sizes a font can have, in points: what font choosers offer. Anything outside cannot be
// converted; far larger sizes would make a window of hundreds of megabytes.
inline constexpr double MinFontSize = 1.0;
inline constexpr double MaxFontSize = 1638.0;
