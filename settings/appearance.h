#pragma once

#include "settings/settingkeys.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class IniText;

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

// Each value as ReadIniValue reads it, from one read of the file; a missing or unconvertible one
// is replaced by its designed value.
FontSettings ReadFontSettings(const std::filesystem::path &file);
std::int32_t ReadColorSetting(const std::filesystem::path &file, const ColorSetting &setting);
Appearance ReadAppearance(const std::filesystem::path &file);
// The same from contents already read.
Appearance AppearanceFromIni(const IniText &contents);

// One setting a save stores. A window loads the settings, lets the user change some, and saves:
// what the user changed is stored whatever the file holds by then (loaded is empty); what the
// user left as it was is written again in its canonical text (loaded holds that text), but only
// where the file still holds the value that was loaded, so that a value another program saved
// meanwhile stays.
struct SettingUpdate
{
    std::string key;
    std::optional<std::string> loaded;
    std::string value;

    bool operator==(const SettingUpdate &) const = default;
};

// The updates that save now over loaded: one per key, conditional where the canonical texts of
// the two are the same.
std::vector<SettingUpdate> FontUpdates(const FontSettings &loaded, const FontSettings &now);
SettingUpdate ColorUpdate(const ColorSetting &setting, std::int32_t loaded, std::int32_t now);

// Stores the updates in one read-modify-write of the file (EditIniFile), each condition checked
// against the file as it is at that moment, compared as the values loading would make of it.
std::error_code SaveSettings(const std::filesystem::path &file,
                             const std::vector<SettingUpdate> &updates);

// Canonical texts stored whatever the file holds, all keys of one call in one atomic replacement
// of the file.
std::error_code WriteFontSettings(const std::filesystem::path &file, const FontSettings &font);
std::error_code WriteColorSetting(const std::filesystem::path &file, const ColorSetting &setting,
                                  std::int32_t color);
std::error_code WriteColorSettings(const std::filesystem::path &file, std::int32_t backColor,
                                   std::int32_t foreColor);
