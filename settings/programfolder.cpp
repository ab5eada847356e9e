#include "settings/programfolder.h"

#include "settings/userfolders.h"

#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SettingsSubfolder = "vorure";

} // namespace

std::string WithTrailingSeparator(std::string folder)
{
    // No folder stays no folder rather than turning into the root.
    if (folder.empty())
        return folder;
    const std::size_t lastKept = folder.find_last_not_of('/');
    folder.resize(lastKept == std::string::npos ? 0 : lastKept + 1);
    folder += '/';
    return folder;
}

std::string ProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path())
        return {};
    return WithTrailingSeparator(program.parent_path().string());
}

fs::path UserConfigFolder()
{
    return CurrentUserFolders().configHome;
}

ProgramFolderFacts InspectProgramFolder(const std::string &folder, uid_t user)
{
    struct stat info = {};
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    ProgramFolderFacts facts;
    facts.path = folder;
    facts.owner = info.st_uid;
    const std::string settingsFile = WithTrailingSeparator(folder) + std::string(SettingsFileName);
    if (struct stat fileInfo = {}; ::stat(settingsFile.c_str(), &fileInfo) == 0)
        facts.settingsFileOwner = fileInfo.st_uid;

    fs::path current = fs::path(folder).lexically_normal();
    if (!current.has_filename())
        current = current.parent_path();
    for (;;) {
        struct stat step = {};
        if (current.empty() || ::stat(current.c_str(), &step) != 0)
            break;
        if (step.st_uid == user && (step.st_mode & (S_IXGRP | S_IXOTH)) == 0) {
            facts.closedToOthers = true;
            break;
        }
        if (current == current.root_path())
            break;
        current = current.parent_path();
    }
    return facts;
}

fs::path ChooseSettingsFilePath(const ProgramFolderFacts &programFolder, uid_t user,
                                const fs::path &configHome)
{
    constexpr uid_t Root = 0;
    // A folder of programs is no place for settings: the file beside the program is used only
    // where it already is (a portable copy, a file brought along from Windows). Settings beside
    // a program everyone runs would be everyone's, and only their owner could save them: the
    // file and its folder must be the user's own. Root owns the folders of installed programs
    // too, so for root that folder must also be out of everyone else's reach.
    const bool portableCopy = !programFolder.path.empty() && programFolder.owner == user
            && programFolder.settingsFileOwner == user
            && (user != Root || programFolder.closedToOthers);
    if (portableCopy)
        return fs::path(WithTrailingSeparator(programFolder.path) + std::string(SettingsFileName));
    if (configHome.empty())
        return {};
    return configHome / SettingsSubfolder / SettingsFileName;
}

fs::path SettingsFilePath()
{
    const uid_t user = ::geteuid();
    return ChooseSettingsFilePath(InspectProgramFolder(ProgramFolder(), user), user,
                                  UserConfigFolder());
}
