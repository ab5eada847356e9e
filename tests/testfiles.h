#pragma once

// Reading, writing and comparing whole files in tests, and the bytes and paths they are made of.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// "ＭＳ Ｐゴシック" as Japanese Windows stores it (code page 932), and as the program writes it.
inline const QByteArray MsPGothicCp932("\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
inline const QByteArray MsPGothicUtf8("ＭＳ Ｐゴシック");

// The settings code speaks std::string, Qt Test compares QByteArray; both carry raw bytes.
inline QByteArray ToBytes(const std::string &text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToStd(const QByteArray &bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Through the file name encoding, so that names outside ASCII reach the same file as Qt's.
inline std::filesystem::path ToPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Root passes permission checks whatever the bits say, so tests of refused access skip as root.
inline bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

inline bool WriteFile(const std::filesystem::path &file, const QByteArray &bytes)
{
    QFile out(QString::fromStdString(file.string()));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const std::filesystem::path &file)
{
    QFile in(QString::fromStdString(file.string()));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A socket bound at path, as a program listening there would leave it.
inline bool MakeSocket(const std::filesystem::path &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path)
        return false;
    path.native().copy(address.sun_path, path.native().size());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    const bool bound =
            ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(descriptor);
    return bound;
}

// Files in folder (and below) that a save might have left: anything starting with '.'.
inline QStringList HiddenFiles(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(u'.'))
            found << it.filePath();
    }
    return found;
}

// The file as far as anyone could tell it changed: contents and modification time, or nothing
// when it is not there.
struct FileState
{
    std::optional<QByteArray> bytes;
    timespec modified{};

    static FileState of(const std::filesystem::path &file)
    {
        FileState state;
        struct stat info = {};
        if (::stat(file.c_str(), &info) != 0)
            return state;
        state.modified = info.st_mtim;
        QFile in(QString::fromStdString(file.string()));
        if (in.open(QIODevice::ReadOnly))
            state.bytes = in.readAll();
        return state;
    }
    bool operator==(const FileState &other) const
    {
        return bytes == other.bytes && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec;
    }
};
