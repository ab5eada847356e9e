#pragma once

#include "settings/settingkeys.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

struct FontSettings
{
    std::string name;
    double size = 0.0;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSettings &) const = default;
};

struct Appearance
{
    FontSettings font;
    std::int32_t backColor = 0;
    std::int32_t foreColor = 0;

    bool operator==(const Appearance &) const = default;
};

Appearance DesignedAppearance();

// Each value read from the file through ReadIniValue; a missing or unconvertible one is replaced
// by its designed value.
FontSettings ReadFontSettings(const std::filesystem::path &file);
std::int32_t ReadColorSetting(const std::filesystem::path &file, const ColorSetting &setting);
Appearance ReadAppearance(const std::filesystem::path &file);

// Canonical texts, all keys of one call in one atomic replacement of the file.
std::error_code WriteFontSettings(const std::filesystem::path &file, const FontSettings &font);
std::error_code WriteColorSetting(const std::filesystem::path &file, const ColorSetting &setting,
                                  std::int32_t color);
std::error_code WriteColorSettings(const std::filesystem::path &file, std::int32_t backColor,
                                   std::int32_t foreColor);
