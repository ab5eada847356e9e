#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

inline constexpr std::string_view SettingsFileName = "vorure.ini";

// The folder that holds the running executable, ending in exactly one '/'.
std::string ProgramFolder();

// folder with one '/' appended unless it already ends in one ("/" stays "/").
std::string WithTrailingSeparator(std::string folder);

// What the place of the settings file is decided by, about the folder that holds the program.
struct ProgramFolderFacts
{
    std::string path; // empty when it is unknown
    uid_t owner = 0;
    // The user may write into it, and its owner's write bit is set (root's access() check
    // passes either way).
    bool writable = false;
    // The owner of the vorure.ini in it, when there is one.
    std::optional<uid_t> settingsFileOwner;
    // A folder on the way to it (itself included) is the user's and lets no one else through,
    // so no other user can run this copy of the program.
    bool closedToOthers = false;
};

// The facts about folder as seen by user (an effective user id).
ProgramFolderFacts InspectProgramFolder(const std::string &folder, uid_t user);

// Where the settings live: beside the program for a copy in the user's own folder (portable
// use), else vorure/vorure.ini in the user's configuration folder; empty when neither exists.
std::filesystem::path SettingsFilePath();

// The decision of SettingsFilePath() as a plain function. The program folder is the user's own
// when the user owns it and may write into it or already keeps a vorure.ini there; for root,
// who owns the folders programs are installed in for everyone, only when no one else can run the
// copy in it. configHome is $XDG_CONFIG_HOME when set and absolute, else $HOME/.config, else
// empty.
std::filesystem::path ChooseSettingsFilePath(const ProgramFolderFacts &programFolder, uid_t user,
                                             const std::filesystem::path &configHome);

// $XDG_CONFIG_HOME when set to an absolute path, else $HOME/.config.
std::filesystem::path UserConfigFolder();
