// A save cut off at any moment leaves the settings file whole: a writer process is killed
// hundreds of times in the middle of its saves, and after each kill the file holds the complete
// old or the complete new settings, and at most the one temporary file of the cut-off save is
// left beside it. A file with a second name is rewritten in place; there the second name may
// be caught half-rewritten, but only while the marker of an unfinished rewrite is there, and
// the next save brings both names together again.

#include "twosets.h"

#include "testfiles.h"

#include "settings/inivalues.h"
#include "settings/settingkeys.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int KillsPerFile = 200;
// From just after start-up to a few saves in (each waits for the disk).
constexpr int LongestRunMicroseconds = 25000;

fs::path FilePath(const QTemporaryDir &folder, const QString &name)
{
    return ToPath(folder.filePath(name));
}

// The temporary files of saves of vorure.ini in folder.
QStringList Temporaries(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".vorure.ini.~save-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

// The file's bytes once values are saved into a copy of original.
QByteArray SavedText(const QByteArray &original, const SettingValues &values)
{
    QTemporaryDir folder;
    const fs::path file = FilePath(folder, QStringLiteral("vorure.ini"));
    if (!folder.isValid() || !WriteFile(file, original)
        || WriteIniValues(file, SettingsSection, values))
        return {};
    return ReadFile(file);
}

// 1 or 2 when the file holds all of the first or the second set, 0 for anything else.
int SetHeld(const fs::path &file)
{
    for (int set = 1; set <= 2; ++set) {
        bool all = true;
        for (const auto &[key, value] : set == 1 ? FirstSet() : SecondSet())
            all = all && ReadIniValue(file, SettingsSection, key) == value;
        if (all)
            return set;
    }
    return 0;
}

QByteArray SettingsText(const QByteArray &name, const QByteArray &lineEnding)
{
    QByteArray text = "; 和暦の設定\n[OTHER]\nNAME=other\n\n[FONT]\nNAME=" + name + '\n';
    for (const auto &[key, value] : FirstSet()) {
        if (key != "NAME")
            text += QByteArray::fromStdString(key + '=' + value) + '\n';
    }
    text += "\n[LAST]\nX=1\n";
    return text.replace("\n", lineEnding);
}

// Starts program and waits for the byte it writes once its start-up is over.
bool SpawnAndWaitUntilStarted(const char *program, char *const arguments[], pid_t &pid)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const int spawnError = ::posix_spawn(&pid, program, &actions, nullptr, arguments, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    char started = 0;
    ssize_t count = -1;
    if (spawnError == 0) {
        do {
            count = ::read(pipeEnds[0], &started, 1);
        } while (count < 0 && errno == EINTR);
    }
    ::close(pipeEnds[0]);
    return spawnError == 0 && count == 1;
}

bool SameFile(const fs::path &left, const fs::path &right)
{
    struct stat leftInfo = {};
    struct stat rightInfo = {};
    return ::lstat(left.c_str(), &leftInfo) == 0 && ::lstat(right.c_str(), &rightInfo) == 0
        && leftInfo.st_dev == rightInfo.st_dev && leftInfo.st_ino == rightInfo.st_ino;
}

void SleepMicroseconds(int microseconds)
{
    timespec pause{0, long(microseconds) * 1000};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

} // namespace

class TestPowerLoss : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesOldOrNewSettings_data();
    void killedSaveLeavesOldOrNewSettings();
};

void TestPowerLoss::killedSaveLeavesOldOrNewSettings_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("secondName");

    const QByteArray utf8Name = QByteArray::fromStdString(FirstSet().front().second);
    QTest::newRow("UTF-8, LF") << SettingsText(utf8Name, "\n") << false;
    QTest::newRow("UTF-8 with byte order mark, CRLF")
            << "\xEF\xBB\xBF" + SettingsText(utf8Name, "\r\n") << false;
    QTest::newRow("Shift_JIS from Windows, CRLF")
            << SettingsText(MsPGothicCp932, "\r\n").replace("和暦の設定", "\x98\x61\x97\xEF")
            << false;
    QTest::newRow("UTF-8, LF, a second name") << SettingsText(utf8Name, "\n") << true;
}

void TestPowerLoss::killedSaveLeavesOldOrNewSettings()
{
    QFETCH(QByteArray, original);
    QFETCH(bool, secondName);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const fs::path file = FilePath(folder, QStringLiteral("vorure.ini"));
    QVERIFY(WriteFile(file, original));
    const fs::path second = FilePath(folder, QStringLiteral("copy.ini"));
    const fs::path rewriteMarker = FilePath(folder, QStringLiteral(".vorure.ini.~rewrite"));
    if (secondName)
        fs::create_hard_link(file, second);
    QCOMPARE(SetHeld(file), 1);
    const QByteArray firstText = SavedText(original, FirstSet());
    const QByteArray secondText = SavedText(original, SecondSet());
    QVERIFY(!firstText.isEmpty() && !secondText.isEmpty() && firstText != secondText);

    const QByteArray writer = QByteArrayLiteral(VORURE_SETTINGS_WRITER);
    const std::string filePath = file.string();
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int killsMidSave = 0;
    int killsMidRewrite = 0;
    int savesSeenDone = 0;
    QByteArray previous = original;
    for (int kill = 0; kill < KillsPerFile; ++kill) {
        char *arguments[] = {const_cast<char *>(writer.constData()),
                             const_cast<char *>(filePath.c_str()), nullptr};
        pid_t pid = 0;
        QVERIFY(SpawnAndWaitUntilStarted(writer.constData(), arguments, pid));
        SleepMicroseconds(int(random.bounded(LongestRunMicroseconds)));
        QCOMPARE(::kill(pid, SIGKILL), 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                 qPrintable(QStringLiteral("the writer stopped by itself, status %1").arg(status)));

        const QString where = QStringLiteral("kill %1 of seed %2").arg(kill).arg(seed);
        const QByteArray now = ReadFile(file);
        QVERIFY2(now == original || now == firstText || now == secondText,
                 qPrintable(where + QStringLiteral(": the file holds\n") + QString::fromUtf8(now)));
        QVERIFY2(SetHeld(file) != 0, qPrintable(where));
        const QStringList temporaries = Temporaries(folder.path());
        QVERIFY2(temporaries.size() <= 1,
                 qPrintable(where + QStringLiteral(": ") + temporaries.join(u' ')));
        killsMidSave += int(temporaries.size());
        if (secondName) {
            if (fs::exists(fs::symlink_status(rewriteMarker)))
                ++killsMidRewrite;
            else
                QVERIFY2(SameFile(file, second), qPrintable(where));
        }
        savesSeenDone += int(now != previous);
        previous = now;
    }
    qInfo("%d kills (seed %u): %d cut off a save and left its temporary file, %d a rewrite in "
          "place, %d times the file had changed since the kill before",
          KillsPerFile, seed, killsMidSave, killsMidRewrite, savesSeenDone);
    // Not a check on timing: without saves completed and saves cut off the test proved nothing.
    QVERIFY(killsMidSave > 0 || killsMidRewrite > 0);
    QVERIFY(!secondName || killsMidRewrite > 0);
    QVERIFY(savesSeenDone > 0);

    // The next save that runs to its end leaves nothing behind.
    const bool firstHeld = SetHeld(file) == 1;
    QCOMPARE(WriteIniValues(file, SettingsSection, firstHeld ? SecondSet() : FirstSet()),
             std::error_code());
    QCOMPARE(ReadFile(file), firstHeld ? secondText : firstText);
    QCOMPARE(Temporaries(folder.path()), QStringList());
    if (secondName) {
        QVERIFY(SameFile(file, second));
        QVERIFY(!fs::exists(fs::symlink_status(rewriteMarker)));
    }
}

QTEST_GUILESS_MAIN(TestPowerLoss)
#include "tst_powerloss.moc"
