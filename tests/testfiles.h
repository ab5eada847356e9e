#pragma once

// Reading, writing and comparing whole files in tests.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <filesystem>
#include <optional>

#include <sys/stat.h>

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
