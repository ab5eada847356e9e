#include "app/singleinstance.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void onlyOneHolderAtATime()
    {
        QTemporaryDir folder;
        const QString lockFile = folder.filePath(QStringLiteral("vorure:0.lock"));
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

    void displaysDoNotShareALock()
    {
        qputenv("DISPLAY", ":0");
        const QString first = SingleInstance::defaultLockFile();
        qputenv("DISPLAY", ":1");
        QVERIFY(SingleInstance::defaultLockFile() != first);
    }

    void unusableLockFileDoesNotKeepTheProgramFromRunning()
    {
        const SingleInstance instance(QStringLiteral("/nonexistent-folder/vorure.lock"));
        QVERIFY(instance.isFirst());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
