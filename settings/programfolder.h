#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr std::string_view SettingsFileName = "vorure.ini";

// The folder that holds the running executable, ending in exactly one '/'.
std::string ProgramFolder();

// folder with one '/' appended unless it already ends in one ("/" stays "/").
std::string WithTrailingSeparator(std::string folder);

// Where the settings live: beside the program when a settings file is there or the folder can be
// written (portable use), else vorure/vorure.ini in the user's configuration folder.
std::filesystem::path SettingsFilePath();

// The decision of SettingsFilePath() as a plain function. configHome is $XDG_CONFIG_HOME when
// set and absolute, else $HOME/.config.
std::filesystem::path ChooseSettingsFilePath(const std::string &programFolder,
                                             bool fileBesideProgramExists,
                                             bool programFolderWritable,
                                             const std::filesystem::path &configHome);

// $XDG_CONFIG_HOME when set to an absolute path, else $HOME/.config.
std::filesystem::path UserConfigFolder();
