#pragma once

#include <QString>

// Holds a lock that only one running strip per user and display can hold, so that a start from
// the menu while an autostarted strip runs does not stack a second strip on the same spot. The
// lock is an flock on a file in a folder only the user can write: the kernel releases it when
// the process ends, however it ends.
class SingleInstance
{
public:
    // An empty path takes no lock.
    explicit SingleInstance(const QString &lockFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another process holds the lock. A lock file that cannot be opened at all does
    // not keep the program from running.
    bool isFirst() const { return m_first; }

    // The lock file for the current user and display; empty when the user has no folder of
    // their own to keep it in.
    static QString defaultLockFile();

    // One name for each display, whichever way DISPLAY names it: ":0", ":0.1" and "unix:0" are
    // the same X server. The Wayland display when there is no X display.
    static QString displayKey(const QString &x11Display, const QString &waylandDisplay);

    // The folder for the lock: the runtime folder when it is the user's own and closed to
    // others, else "vorure" in the user's cache folder, made private; empty when neither will do.
    // Never the current folder, nor one that another user could have made.
    static QString lockFolder(const QString &runtimeFolder, const QString &cacheFolder);

private:
    int m_fd = -1;
    bool m_first = true;
};
