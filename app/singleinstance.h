#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct UserFolders;

// Which window a running strip brought to the front when a second start asked it to.
enum class ShownWindow { Strip, SettingsWindow };

// Holds a lock that only one running strip per user and display can hold, so that a start from
// the menu while an autostarted strip runs does not stack a second strip on the same spot. The
// lock is an flock on a file in a folder only the user can write: the kernel releases it when
// the process ends, however it ends. Beside the lock the holder listens on a Unix socket, where a
// second start asks it to bring its window to the front; the folder is the user's alone, and the
// peer is checked on both ends all the same.
class SingleInstance
{
public:
    // An empty path takes no lock.
    explicit SingleInstance(const std::filesystem::path &lockFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another process holds the lock. A lock file that cannot be opened at all does
    // not keep the program from running.
    bool isFirst() const { return m_first; }

    // The listening socket of the lock's holder, which answers each connection with
    // AnswerShowRequest(); -1 when there is none.
    int listeningSocket() const { return m_listener; }

    // For a second start: asks the holder of the lock to bring its window to the front, and
    // waits up to timeout for its answer; nothing when none came.
    std::optional<ShownWindow> askToShow(std::chrono::milliseconds timeout) const;

    // Takes one waiting connection from listener and, when it comes from this process's user,
    // calls show and sends back which window it showed; a connection from anyone else is closed
    // unanswered. False when no connection was waiting.
    static bool answerShowRequest(int listener, const std::function<ShownWindow()> &show);

    // The lock file for the current user and display; empty when the user has no folder of
    // their own to keep it in.
    static std::filesystem::path defaultLockFile();

    // The socket beside lockFile.
    static std::filesystem::path socketFile(const std::filesystem::path &lockFile);

    // One name for each display, whichever way DISPLAY spells it. Every spelling of the local
    // socket (":0", ":00", ":0.1", "unix:0", "unix/:0") is ":0". A display reached over TCP, even
    // on this machine ("localhost:0", "tcp/127.0.0.1:0"), is a display of its own: an X server
    // seldom listens on TCP at all, and ssh's forwarded displays are "localhost:10" and up, the
    // server of another machine, while this one may run its own ":10". The Wayland display when
    // there is no X display.
    static std::string displayKey(std::string_view x11Display, std::string_view waylandDisplay);

    // The folder for the lock: the runtime folder when it is the user's own and closed to
    // others, else "vorure" in the user's cache folder, made private; empty when neither will do.
    // Only that folder is made, and the cache folder for it only inside an existing home: never
    // the home itself, never the current folder, never one that another user could have made.
    static std::filesystem::path lockFolder(const UserFolders &folders);

private:
    std::filesystem::path m_socketFile;
    int m_fd = -1;
    int m_listener = -1;
    bool m_first = true;
};
