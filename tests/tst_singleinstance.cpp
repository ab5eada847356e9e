#include "app/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void onlyOneHolderAtATime()
    {
        QTemporaryDir folder;
        const QString lockFile = folder.filePath(QStringLiteral("vorure-:0.lock"));
        {
            const SingleInstance first(lockFile);
            QVERIFY(first.isFirst());
            const SingleInstance second(lockFile);
            QVERIFY(!second.isFirst());
        }
        // Released with its holder, as when a process ends.
        const SingleInstance afterwards(lockFile);
        QVERIFY(afterwards.isFirst());
    }

    void unusableLockFileDoesNotKeepTheProgramFromRunning()
    {
        for (const QString &lockFile : {QStringLiteral("/nonexistent-folder/vorure.lock"),
                                        QString()}) {
            const SingleInstance instance(lockFile);
            QVERIFY(instance.isFirst());
        }
    }

    void displayKey_data()
    {
        QTest::addColumn<QString>("x11");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("key");
        QTest::newRow("display 0") << ":0" << "" << ":0";
        QTest::newRow("its first screen") << ":0.0" << "" << ":0";
        QTest::newRow("its second screen") << ":0.1" << "" << ":0";
        QTest::newRow("through the unix socket") << "unix:0" << "" << ":0";
        QTest::newRow("another display") << ":1" << "" << ":1";
        QTest::newRow("over the network") << "host.example:10.0" << "" << "host.example:10";
        QTest::newRow("XWayland beside Wayland") << ":0" << "wayland-0" << ":0";
        QTest::newRow("Wayland alone") << "" << "wayland-0" << "wayland-0";
        QTest::newRow("a socket path") << "/tmp/launch/org.x:0" << "" << "_tmp_launch_org.x:0";
    }
    void displayKey()
    {
        QFETCH(QString, x11);
        QFETCH(QString, wayland);
        QFETCH(QString, key);
        QCOMPARE(SingleInstance::displayKey(x11, wayland), key);
    }

    void lockFolder_data()
    {
        QTest::addColumn<QString>("runtime"); // under a fresh folder; "" for unset
        QTest::addColumn<int>("runtimeMode");
        QTest::addColumn<bool>("runtimeOwnedByOther");
        QTest::addColumn<QString>("cache"); // under the same folder; "" for none
        QTest::addColumn<bool>("cacheVorureOwnedByOther");
        QTest::addColumn<QString>("expected"); // "" for no lock at all
        QTest::newRow("private runtime folder") << "run" << 0700 << false << "cache" << false
                                                << "run";
        QTest::newRow("runtime folder others may enter") << "run" << 0755 << false << "cache"
                                                         << false << "cache/vorure";
        QTest::newRow("runtime folder another user made") << "run" << 0700 << true << "cache"
                                                          << false << "cache/vorure";
        QTest::newRow("no runtime folder") << "" << 0 << false << "cache" << false
                                           << "cache/vorure";
        QTest::newRow("runtime folder missing") << "gone" << 0 << false << "cache" << false
                                                << "cache/vorure";
        QTest::newRow("cache folder another user made") << "" << 0 << false << "cache" << true
                                                        << "";
        QTest::newRow("no folder of the user's own") << "" << 0 << false << "" << false << "";
    }
    void lockFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(int, runtimeMode);
        QFETCH(bool, runtimeOwnedByOther);
        QFETCH(QString, cache);
        QFETCH(bool, cacheVorureOwnedByOther);
        QFETCH(QString, expected);
        if ((runtimeOwnedByOther || cacheVorureOwnedByOther) && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");

        QTemporaryDir base;
        const auto at = [&base](const QString &name) {
            return name.isEmpty() ? QString() : base.filePath(name);
        };
        if (runtimeMode != 0) {
            QVERIFY(QDir().mkpath(at(runtime)));
            QCOMPARE(::chmod(QFile::encodeName(at(runtime)).constData(), mode_t(runtimeMode)), 0);
            if (runtimeOwnedByOther)
                QCOMPARE(::chown(QFile::encodeName(at(runtime)).constData(), 4242, 4242), 0);
        }
        if (cacheVorureOwnedByOther) {
            QVERIFY(QDir().mkpath(at(cache + QStringLiteral("/vorure"))));
            QCOMPARE(::chmod(QFile::encodeName(at(cache + QStringLiteral("/vorure"))).constData(),
                             0777),
                     0);
            QCOMPARE(::chown(QFile::encodeName(at(cache + QStringLiteral("/vorure"))).constData(),
                             4242, 4242),
                     0);
        }

        const QString folder = SingleInstance::lockFolder(at(runtime), at(cache));
        QCOMPARE(folder, at(expected));
        if (!folder.isEmpty()) {
            struct stat status {};
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &status), 0);
            QCOMPARE(status.st_uid, ::geteuid());
            QCOMPARE(status.st_mode & mode_t(S_IWGRP | S_IWOTH), mode_t(0));
        }
    }

    void defaultLockFileIsNeverInTheCurrentFolder()
    {
        QTemporaryDir home;
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_CACHE_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("DISPLAY", ":5.0");
        const QString lockFile = SingleInstance::defaultLockFile();
        QCOMPARE(lockFile, home.filePath(QStringLiteral(".cache/vorure/vorure-:5.lock")));
        qputenv("DISPLAY", ":5");
        QCOMPARE(SingleInstance::defaultLockFile(), lockFile);
        qputenv("DISPLAY", ":6");
        QVERIFY(SingleInstance::defaultLockFile() != lockFile);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
