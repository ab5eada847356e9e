#pragma once

#include <filesystem>

#include <sys/types.h>

// The folders a user keeps their own files in, as the XDG base directory variables and the
// password database name them. A folder that another user owns, or that lies inside one, is not
// the user's, whatever the environment says: root started with a user's environment (sudo -E,
// su -m) must not leave files of root's in that user's home, and no user keeps files of theirs
// where someone else decides what happens to them. Paths are bytes throughout, as the kernel
// takes them; nothing is re-encoded.
struct UserFolders
{
    std::filesystem::path home;          // an existing folder; empty when there is none
    std::filesystem::path configHome;    // need not exist yet; empty when there is none
    std::filesystem::path cacheHome;     // need not exist yet; empty when there is none
    std::filesystem::path runtimeFolder; // as given, checked again by whoever uses it
};

// True when every folder on the way to path that exists, path itself included, belongs to user
// or to root. Links on the way are followed first, so the folders checked are the real ones.
bool IsInOwnFolders(const std::filesystem::path &path, uid_t user);

// The home folder the password database gives user; empty when it has none or cannot be read.
std::filesystem::path HomeFromPasswordDatabase(uid_t user);

// The decision as a plain function. fromEnvironment holds $HOME, $XDG_CONFIG_HOME,
// $XDG_CACHE_HOME and $XDG_RUNTIME_DIR as set (empty: unset); a relative value counts as unset.
// The home is $HOME when it is an existing folder of the user's own, else passwordHome on the
// same terms. The configuration and cache folders are the variable's when it lies in the user's
// own folders, else .config and .cache in the home.
UserFolders ChooseUserFolders(const UserFolders &fromEnvironment,
                              const std::filesystem::path &passwordHome, uid_t user);

// The same for the effective user of this process and its environment.
UserFolders CurrentUserFolders();

// Points HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR at folders, unsetting those
// that are empty, so that the libraries the program loads (fontconfig's cache, the toolkit's
// folders) keep to the same folders as the program itself. The X authority file that HOME
// named stays where it was, as it is read from there only. Call before any thread is started.
void PointEnvironmentAt(const UserFolders &folders);
