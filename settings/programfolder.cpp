#include "settings/programfolder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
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

fs::path ChooseSettingsFilePath(const std::string &programFolder, bool fileBesideProgramExists,
                                bool programFolderWritable, const fs::path &configHome)
{
    if (!programFolder.empty() && (fileBesideProgramExists || programFolderWritable))
        return fs::path(WithTrailingSeparator(programFolder) + std::string(SettingsFileName));
    if (configHome.empty())
        return {};
    return configHome / SettingsSubfolder / SettingsFileName;
}

fs::path SettingsFilePath()
{
    const std::string programFolder = ProgramFolder();
    bool fileBesideProgramExists = false;
    bool programFolderWritable = false;
    if (!programFolder.empty()) {
        std::error_code error;
        fileBesideProgramExists =
                fs::exists(programFolder + std::string(SettingsFileName), error);
        programFolderWritable = ::access(programFolder.c_str(), W_OK) == 0;
    }
    return ChooseSettingsFilePath(programFolder, fileBesideProgramExists, programFolderWritable,
                                  UserConfigFolder());
}
