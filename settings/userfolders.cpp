#include "settings/userfolders.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t Root = 0;

fs::path AbsolutePathFromEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    if (value == nullptr)
        return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

bool IsExistingFolder(const fs::path &path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An existing folder of the user's own, fit to be the home.
bool IsOwnHome(const fs::path &path, uid_t user)
{
    return path.is_absolute() && IsExistingFolder(path) && IsInOwnFolders(path, user);
}

fs::path OwnFolderOr(const fs::path &candidate, const fs::path &home, const char *inHome,
                     uid_t user)
{
    if (candidate.is_absolute() && IsInOwnFolders(candidate, user))
        return candidate;
    return home.empty() ? fs::path() : home / inHome;
}

} // namespace

bool IsInOwnFolders(const fs::path &path, uid_t user)
{
    if (!path.is_absolute())
        return false;
    std::error_code error;
    fs::path real = fs::weakly_canonical(path, error);
    if (error)
        real = path.lexically_normal();
    fs::path step;
    for (const fs::path &part : real) {
        step /= part;
        struct stat info = {};
        if (::lstat(step.c_str(), &info) != 0)
            // What does not exist yet would be made by this user, below what was checked.
            return errno == ENOENT;
        if (info.st_uid != user && info.st_uid != Root)
            return false;
    }
    return true;
}

fs::path HomeFromPasswordDatabase(uid_t user)
{
    // getpwuid_r() reports ERANGE when its buffer is too small for the entry.
    std::vector<char> buffer(4096);
    for (;;) {
        passwd entry = {};
        passwd *found = nullptr;
        const int error = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < 1024 * 1024) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr)
            return {};
        return fs::path(found->pw_dir);
    }
}

UserFolders ChooseUserFolders(const UserFolders &fromEnvironment, const fs::path &passwordHome,
                              uid_t user)
{
    UserFolders folders;
    if (IsOwnHome(fromEnvironment.home, user))
        folders.home = fromEnvironment.home;
    else if (IsOwnHome(passwordHome, user))
        folders.home = passwordHome;
    folders.configHome = OwnFolderOr(fromEnvironment.configHome, folders.home, ".config", user);
    folders.cacheHome = OwnFolderOr(fromEnvironment.cacheHome, folders.home, ".cache", user);
    if (fromEnvironment.runtimeFolder.is_absolute()
        && IsInOwnFolders(fromEnvironment.runtimeFolder, user))
        folders.runtimeFolder = fromEnvironment.runtimeFolder;
    return folders;
}

UserFolders CurrentUserFolders()
{
    const uid_t user = ::geteuid();
    UserFolders fromEnvironment;
    fromEnvironment.home = AbsolutePathFromEnvironment("HOME");
    fromEnvironment.configHome = AbsolutePathFromEnvironment("XDG_CONFIG_HOME");
    fromEnvironment.cacheHome = AbsolutePathFromEnvironment("XDG_CACHE_HOME");
    fromEnvironment.runtimeFolder = AbsolutePathFromEnvironment("XDG_RUNTIME_DIR");
    // The password database is asked only when the environment's home will not do.
    const fs::path passwordHome = IsOwnHome(fromEnvironment.home, user)
            ? fs::path()
            : HomeFromPasswordDatabase(user);
    return ChooseUserFolders(fromEnvironment, passwordHome, user);
}

void PointEnvironmentAt(const UserFolders &folders)
{
    const char *home = std::getenv("HOME");
    if (home != nullptr && std::getenv("XAUTHORITY") == nullptr && fs::path(home) != folders.home) {
        const fs::path authority = fs::path(home) / ".Xauthority";
        if (struct stat info = {}; ::stat(authority.c_str(), &info) == 0)
            ::setenv("XAUTHORITY", authority.c_str(), 1);
    }
    const auto point = [](const char *name, const fs::path &folder) {
        if (folder.empty())
            ::unsetenv(name);
        else
            ::setenv(name, folder.c_str(), 1);
    };
    point("HOME", folders.home);
    point("XDG_CONFIG_HOME", folders.configHome);
    point("XDG_CACHE_HOME", folders.cacheHome);
    point("XDG_RUNTIME_DIR", folders.runtimeFolder);
}
