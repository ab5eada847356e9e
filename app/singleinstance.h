#pragma once

#include <QString>

// Holds a lock that only one running strip per user and display can hold, so that a start from
// the menu while an autostarted strip runs does not stack a second strip on the same spot. The
// lock is an flock on a file in the user's runtime folder: the kernel releases it when the
// process ends, however it ends.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &lockFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another process holds the lock. A lock file that cannot be opened at all does
    // not keep the program from running.
    bool isFirst() const { return m_first; }

    // The lock file for the current user and display.
    static QString defaultLockFile();

private:
    int m_fd = -1;
    bool m_first = true;
};
