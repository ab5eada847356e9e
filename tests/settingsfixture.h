#pragma once

// A settings file of its own for each test, in a temporary folder.

#include "testfiles.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <string>

class SettingsFixture
{
public:
    SettingsFixture() { QVERIFY(m_folder.isValid()); }

    std::filesystem::path path() const { return pathOf(QStringLiteral("vorure.ini")); }

    // Another file or folder in the same temporary folder.
    std::filesystem::path pathOf(const QString &name) const
    {
        return ToPath(m_folder.filePath(name));
    }

    QString folder() const { return m_folder.path(); }

    void write(const QByteArray &contents) const { QVERIFY(WriteFile(path(), contents)); }

    QByteArray contents() const { return ReadFile(path()); }

    bool exists() const { return std::filesystem::exists(path()); }

    // What saves left in the folder; a save that succeeds or fails cleanly leaves nothing.
    QStringList leftovers() const { return HiddenFiles(m_folder.path()); }

private:
    QTemporaryDir m_folder;
};

// The key's line as "KEY=value"; the blanks a line had around its value are kept by a write and
// are no concern here.
inline QByteArray IniLine(const SettingsFixture &settings, const QByteArray &key)
{
    for (const QByteArray &line : settings.contents().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.left(equals).trimmed() == key)
            return key + '=' + line.mid(equals + 1).trimmed();
    }
    return {};
}
