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
    // The owner of the vorure.ini in it, when there is one.
    std::optional<uid_t> settingsFileOwner;
    // A folder on the way to it (itself included) is the user's and lets no one else through,
    // so no other user can run this copy of the program.
    bool closedToOthers = false;
};

// The facts about folder as seen by user (an effective user id).
ProgramFolderFacts InspectProgramFolder(const std::string &folder, uid_t user);

// Where the settings live: vorure/vorure.ini in the user's configuration folder, or the
// vorure.ini already beside the program in a folder of the user's own (a portable copy, a file
// brought along from Windows); empty when neither exists.
std::filesystem::path SettingsFilePath();

// The decision of SettingsFilePath() as a plain function. The file beside the program is used
// when the user owns it and the folder; for root, who owns the folders programs are installed in
// for everyone, only when no one else can run the copy in it. configHome is
// UserConfigFolder()'s.
std::filesystem::path ChooseSettingsFilePath(const ProgramFolderFacts &programFolder, uid_t user,
                                             const std::filesystem::path &configHome);

// $XDG_CONFIG_HOME when it lies in the user's own folders, else .config in the user's home (see
// CurrentUserFolders()); empty when there is none.
std::filesystem::path UserConfigFolder();
