#include "app/singleinstance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of the user's own that no one else may write to (mode bits, so root is held to
// them too); with closedToOthers, that no one else may even enter.
bool IsPrivateFolder(const QString &folder, bool closedToOthers)
{
    struct stat status {};
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)
        || ::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return false;
    const mode_t forbidden = closedToOthers ? mode_t(S_IRWXG | S_IRWXO) : mode_t(S_IWGRP | S_IWOTH);
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & forbidden) == 0;
}

// $XDG_CACHE_HOME when absolute, else .cache in the home folder ($HOME, or the password
// database's when HOME is not set).
QString UserCacheFolder()
{
    const QString cacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
    if (QDir::isAbsolutePath(cacheHome))
        return cacheHome;
    QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) {
        const passwd *entry = ::getpwuid(::geteuid());
        home = entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
    }
    return QDir::isAbsolutePath(home) ? QDir(home).filePath(QStringLiteral(".cache")) : QString();
}

} // namespace

SingleInstance::SingleInstance(const QString &lockFile)
{
    if (lockFile.isEmpty())
        return;
    m_fd = ::open(QFile::encodeName(lockFile).constData(),
                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        m_first = errno != EWOULDBLOCK;
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString SingleInstance::defaultLockFile()
{
    const QString folder = lockFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), UserCacheFolder());
    if (folder.isEmpty())
        return {};
    const QString display = displayKey(qEnvironmentVariable("DISPLAY"),
                                       qEnvironmentVariable("WAYLAND_DISPLAY"));
    return QDir(folder).filePath(QStringLiteral("vorure-%1.lock").arg(display));
}

QString SingleInstance::displayKey(const QString &x11Display, const QString &waylandDisplay)
{
    QString key = x11Display.isEmpty() ? waylandDisplay : x11Display;
    if (!x11Display.isEmpty()) {
        // host:display.screen, where a host of "unix" or none means this machine's socket.
        const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const qsizetype dot = key.indexOf(QLatin1Char('.'), colon);
            if (dot >= 0)
                key.truncate(dot);
            if (key.left(colon) == QLatin1String("unix"))
                key.remove(0, colon);
        }
    }
    key.replace(QLatin1Char('/'), QLatin1Char('_'));
    return key;
}

QString SingleInstance::lockFolder(const QString &runtimeFolder, const QString &cacheFolder)
{
    if (IsPrivateFolder(runtimeFolder, true))
        return runtimeFolder;
    if (cacheFolder.isEmpty() || !QDir::isAbsolutePath(cacheFolder))
        return {};
    const QString folder = QDir(cacheFolder).filePath(QStringLiteral("vorure"));
    QDir().mkpath(cacheFolder);
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return IsPrivateFolder(folder, false) ? folder : QString();
}
