#pragma once

// A settings file of its own for each test, in a temporary folder.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <string>

class SettingsFixture
{
public:
    SettingsFixture() { QVERIFY(m_folder.isValid()); }

    std::filesystem::path path() const
    {
        return std::filesystem::path(m_folder.path().toStdString()) / "vorure.ini";
    }

    void write(const QByteArray &contents) const
    {
        QFile file(QString::fromStdString(path().string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QByteArray contents() const
    {
        QFile file(QString::fromStdString(path().string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists() const { return std::filesystem::exists(path()); }

private:
    QTemporaryDir m_folder;
};
