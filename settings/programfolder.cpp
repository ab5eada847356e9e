#include "settings/programfolder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SettingsSubfolder = "vorure";

// getpwuid_r() reports ERANGE when its buffer is too small for the entry.
fs::path HomeFromPasswordDatabase()
{
    std::vector<char> buffer(4096);
    for (;;) {
        passwd entry = {};
        passwd *found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < 1024 * 1024) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr)
            return {};
        return fs::path(found->pw_dir);
    }
}

fs::path AbsolutePathFromEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    if (value == nullptr)
        return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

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
    if (fs::path configHome = AbsolutePathFromEnvironment("XDG_CONFIG_HOME"); !configHome.empty())
        return configHome;
    fs::path home = AbsolutePathFromEnvironment("HOME");
    if (home.empty())
        home = HomeFromPasswordDatabase();
    if (home.empty())
        return {};
    return home / ".config";
}

ProgramFolderFacts InspectProgramFolder(const std::string &folder, uid_t user)
{
    struct stat info = {};
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    ProgramFolderFacts facts;
    facts.path = folder;
    facts.owner = info.st_uid;
    facts.writable = (info.st_mode & S_IWUSR) != 0
            && ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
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
    // Settings beside a program everyone runs would be everyone's, and only their owner could
    // save them: a copy is portable only in the user's own folder. Root owns the folders of
    // installed programs too, so for root that folder must also be out of everyone else's reach.
    const bool usersOwnFolder = !programFolder.path.empty() && programFolder.owner == user
            && (programFolder.writable || programFolder.settingsFileOwner == user)
            && (user != Root || programFolder.closedToOthers);
    if (usersOwnFolder)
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
