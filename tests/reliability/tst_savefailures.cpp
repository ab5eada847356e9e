// A save that cannot be done (the disk full, no right to write, a disk that fails to sync,
// close or rename) is reported in Japanese, leaves the settings file exactly as it was, and the
// program goes on: once the cause is gone, the same action saves. A file system that keeps no
// modes or owners is no reason to fail.
//
// The failures of single system calls come from a library preloaded into this test (see
// faultshim.c), asked for through the environment variable VORURE_FAULT.

#include "settings/appearance.h"
#include "settings/inivalues.h"
#include "settings/settingserror.h"
#include "settingswindow/appearancechooser.h"
#include "settingswindow/settingswindow.h"
#include "strip/stripwindow.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"
#include "ui/olecolor.h"
#include "ui/savefailure.h"

#include "testfiles.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <optional>

#include <dlfcn.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::error_code)

namespace fs = std::filesystem;

namespace {

// Picks the same font and colour every time, both unlike anything in the files below.
class FixedChooser final : public AppearanceChooser
{
public:
    std::optional<FontSettings> chooseFont(const FontSettings &, QWidget *) override
    {
        return font;
    }
    std::optional<QColor> chooseColor(const QColor &, QWidget *) override { return color; }

    const FontSettings font{"Noto Sans CJK JP Medium", 24, false, true};
    const QColor color{0x12, 0x34, 0x56};
};

const QByteArray DesignedFile("[FONT]\nNAME=ＭＳ Ｐゴシック\nSize=9\nBold=True\nItalic=False\n"
                              "BKCOLOR=-2147483647\nFTCOLOR=-2147483630\n");
// Colours as VB hexadecimal literals, which the strip's hand-over rewrites as numbers.
const QByteArray HexColorFile("[FONT]\nNAME=ＭＳ Ｐゴシック\nSize=9\nBold=True\nItalic=False\n"
                              "BKCOLOR=&H80000001&\nFTCOLOR=&H80000012&\n");
const QByteArray ShiftJisFile = "; Windows\r\n[FONT]\r\nNAME=" + MsPGothicCp932
        + "\r\nSize=9\r\nBold=True\r\nItalic=False\r\n";

// Runs save in a child process whose files may hold at most limit bytes, as on a disk with
// that much room left. What the save returned, or nothing when the child did not end normally.
std::optional<std::error_code> SaveInChildWithFileSizeLimit(rlim_t limit,
                                                            const std::function<std::error_code()> &save)
{
    constexpr int ChildFailed = 255;
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        // The write then fails with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            ::_exit(ChildFailed);
        const std::error_code error = save();
        const bool plain = !error || (error.category() == std::generic_category()
                                      && error.value() > 0 && error.value() < ChildFailed);
        ::_exit(plain ? error.value() : ChildFailed);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) == ChildFailed)
        return std::nullopt;
    if (WEXITSTATUS(status) == 0)
        return std::error_code();
    return std::error_code(WEXITSTATUS(status), std::generic_category());
}

// Sets this process's file size limit for as long as it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_previous;
        small.rlim_cur = limit;
        m_active = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }
    void lift()
    {
        if (!m_active)
            return;
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
        m_active = false;
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};

// Makes the calls that faults names fail in the saves made while it lives (see faultshim.c).
class InjectedFault
{
public:
    explicit InjectedFault(const QByteArray &faults) { qputenv("VORURE_FAULT", faults); }
    ~InjectedFault() { qunsetenv("VORURE_FAULT"); }
    InjectedFault(const InjectedFault &) = delete;
    InjectedFault &operator=(const InjectedFault &) = delete;
};

bool FaultShimLoaded()
{
    return ::dlsym(RTLD_DEFAULT, "vorure_fault_shim_loaded") != nullptr;
}

QByteArray FaultSpec(const char *call, int error)
{
    return QByteArray(call) + ':' + QByteArray::number(error);
}

bool StartsInJapanese(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar::Script script = text.front().script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana
        || script == QChar::Script_Katakana;
}

enum class Cause {
    FullDisk,
    ReadOnlyFile,
    ReadOnlyFolder,
    FolderCannotBeMade,
    SocketInPlace,
    DiskFailsToSync,
};
enum class SavePoint { SettingsOk, SettingsColor, StripHandOver };

} // namespace

Q_DECLARE_METATYPE(Cause)
Q_DECLARE_METATYPE(SavePoint)

class TestSaveFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fileSizeLimitedSaveChangesNothing_data();
    void fileSizeLimitedSaveChangesNothing();

    void failedSaveIsToldAndTheProgramGoesOn_data();
    void failedSaveIsToldAndTheProgramGoesOn();

    void noPlaceIsToldAndNothingIsWritten_data();
    void noPlaceIsToldAndNothingIsWritten();

    void failingCallLeavesTheFileAsItWas_data();
    void failingCallLeavesTheFileAsItWas();
    void fileSystemWithoutModesStillSaves_data();
    void fileSystemWithoutModesStillSaves();
    void renameRefusedInStickyFolderLeavesTheFile();
    void everyReasonIsJapanese_data();
    void everyReasonIsJapanese();
};

void TestSaveFailures::initTestCase()
{
    InstallJapaneseFontSubstitutes();
    qRegisterMetaType<std::error_code>();
    QVERIFY2(FaultShimLoaded(), "run through ctest, which preloads vorure_faultshim");
}

void TestSaveFailures::fileSizeLimitedSaveChangesNothing_data()
{
    QTest::addColumn<QByteArray>("original"); // null: no file yet
    QTest::addColumn<bool>("fontSave");       // else the colours
    QTest::addColumn<int>("room");            // bytes the limit leaves beyond the new text
    QTest::addColumn<bool>("saved");

    QTest::newRow("first save of a new file, one byte short")
            << QByteArray() << true << -1 << false;
    QTest::newRow("first save of a new file, just fits") << QByteArray() << true << 0 << true;
    QTest::newRow("longer font name, one byte short") << DesignedFile << true << -1 << false;
    QTest::newRow("longer font name, just fits") << DesignedFile << true << 0 << true;
    QTest::newRow("Shift_JIS growing into UTF-8, one byte short")
            << ShiftJisFile << false << -1 << false;
    QTest::newRow("Shift_JIS growing into UTF-8, just fits") << ShiftJisFile << false << 0 << true;
    QTest::newRow("no room at all") << DesignedFile << false << -int(DesignedFile.size()) - 64
                                    << false;
}

void TestSaveFailures::fileSizeLimitedSaveChangesNothing()
{
    QFETCH(QByteArray, original);
    QFETCH(bool, fontSave);
    QFETCH(int, room);
    QFETCH(bool, saved);

    const FontSettings font{"Noto Sans CJK JP Medium", 24, false, true};
    const auto save = [&](const fs::path &file) {
        return fontSave ? WriteFontSettings(file, font)
                        : WriteColorSettings(file, 0x563412, 0x00FFFFFF);
    };

    // What the file becomes when there is room enough.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const fs::path roomy = ToPath(scratch.filePath(QStringLiteral("vorure.ini")));
    if (!original.isNull())
        QVERIFY(WriteFile(roomy, original));
    QCOMPARE(save(roomy), std::error_code());
    const QByteArray newText = FileState::of(roomy).bytes.value_or(QByteArray());
    QVERIFY(!newText.isEmpty() && newText != original);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const fs::path file = ToPath(folder.filePath(QStringLiteral("vorure.ini")));
    if (!original.isNull())
        QVERIFY(WriteFile(file, original));
    const FileState before = FileState::of(file);

    const auto limit = rlim_t(std::max<qsizetype>(0, newText.size() + room));
    const std::optional<std::error_code> error =
            SaveInChildWithFileSizeLimit(limit, [&] { return save(file); });
    QVERIFY2(error.has_value(), "the saving process did not end normally");
    if (saved) {
        QCOMPARE(*error, std::error_code());
        QCOMPARE(FileState::of(file).bytes, std::optional<QByteArray>(newText));
    } else {
        QCOMPARE(*error, std::make_error_code(std::errc::file_too_large));
        QVERIFY(FileState::of(file) == before);
    }
    QCOMPARE(HiddenFiles(folder.path()), QStringList());
}

void TestSaveFailures::failedSaveIsToldAndTheProgramGoesOn_data()
{
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<SavePoint>("savePoint");

    const std::pair<const char *, Cause> causes[] = {
            {"full disk", Cause::FullDisk},
            {"read-only file", Cause::ReadOnlyFile},
            {"read-only folder", Cause::ReadOnlyFolder},
            {"settings folder cannot be made", Cause::FolderCannotBeMade},
            {"socket in place of the file", Cause::SocketInPlace},
            {"disk fails to sync", Cause::DiskFailsToSync},
    };
    const std::pair<const char *, SavePoint> savePoints[] = {
            {"settings window OK", SavePoint::SettingsOk},
            {"settings window colour", SavePoint::SettingsColor},
            {"strip hand-over", SavePoint::StripHandOver},
    };
    for (const auto &[causeName, cause] : causes) {
        for (const auto &[pointName, savePoint] : savePoints)
            QTest::addRow("%s, %s", causeName, pointName) << cause << savePoint;
    }
}

void TestSaveFailures::failedSaveIsToldAndTheProgramGoesOn()
{
    QFETCH(Cause, cause);
    QFETCH(SavePoint, savePoint);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Where the file lives: in a folder that can be locked, or in one yet to be made there.
    const QString lockedFolder = home.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(lockedFolder));
    const fs::path file = cause == Cause::FolderCannotBeMade
            ? ToPath(lockedFolder + QStringLiteral("/vorure/vorure.ini"))
            : ToPath(lockedFolder + QStringLiteral("/vorure.ini"));
    if (cause != Cause::FolderCannotBeMade)
        QVERIFY(WriteFile(file, HexColorFile));

    FixedChooser chooser;
    std::optional<SettingsWindow> window;
    std::optional<StripWindow> strip;
    if (savePoint == SavePoint::StripHandOver) {
        strip.emplace(file);
    } else {
        window.emplace(file, chooser);
        window->show();
        // The font is chosen before the trouble starts; only OK saves it.
        if (savePoint == SavePoint::SettingsOk)
            QTest::mouseClick(window->findChild<QPushButton *>(ObjectName::Command2),
                              Qt::LeftButton);
    }

    std::optional<FileSizeLimit> limit;
    std::optional<InjectedFault> fault;
    std::error_code expected;
    switch (cause) {
    case Cause::FullDisk:
        limit.emplace(16); // less than any settings file
        QVERIFY(limit->isActive());
        expected = std::make_error_code(std::errc::file_too_large);
        break;
    case Cause::ReadOnlyFile:
        QCOMPARE(::chmod(file.c_str(), 0444), 0);
        expected = std::make_error_code(std::errc::permission_denied);
        break;
    case Cause::ReadOnlyFolder:
    case Cause::FolderCannotBeMade:
        QCOMPARE(::chmod(QFile::encodeName(lockedFolder).constData(), 0555), 0);
        expected = std::make_error_code(std::errc::permission_denied);
        break;
    case Cause::SocketInPlace:
        QCOMPARE(::unlink(file.c_str()), 0);
        QVERIFY(MakeSocket(file));
        expected = SettingsError::NotARegularFile;
        break;
    case Cause::DiskFailsToSync:
        fault.emplace(FaultSpec("fsync", EIO));
        expected = std::make_error_code(std::errc::io_error);
        break;
    }
    // Taken with the cause in place: the socket is what must stay as it was.
    const FileState before = FileState::of(file);
    const auto removeCause = [&] {
        limit.reset();
        fault.reset();
        ::chmod(QFile::encodeName(lockedFolder).constData(), 0755);
        if (cause == Cause::ReadOnlyFile)
            ::chmod(file.c_str(), 0644);
        if (cause == Cause::SocketInPlace && fs::is_socket(fs::symlink_status(file)))
            ::unlink(file.c_str());
    };
    const auto cleanUp = qScopeGuard(removeCause);

    // The save fails, is told, and changes nothing.
    std::optional<QSignalSpy> confirmed;
    std::optional<QSignalSpy> requested;
    const auto act = [&] {
        switch (savePoint) {
        case SavePoint::SettingsOk:
            QTest::mouseClick(window->findChild<QPushButton *>(ObjectName::Command1),
                              Qt::LeftButton);
            break;
        case SavePoint::SettingsColor:
            QTest::mouseClick(window->findChild<QPushButton *>(ObjectName::Command3),
                              Qt::LeftButton);
            break;
        case SavePoint::StripHandOver:
            QTest::mouseDClick(strip->findChild<QLabel *>(ObjectName::Label1),
                               Qt::LeftButton);
            break;
        }
    };
    if (window)
        confirmed.emplace(&*window, &SettingsWindow::confirmed);
    else
        requested.emplace(&*strip, &StripWindow::settingsRequested);
    act();
    limit.reset(); // the checks below write nothing, but QtTest's own output might
    fault.reset();
    QVERIFY(FileState::of(file) == before);
    QCOMPARE(HiddenFiles(home.path()), QStringList());
    if (window) {
        auto *message = window->findChild<QMessageBox *>(ObjectName::SaveFailureMessage);
        QVERIFY(message);
        QCOMPARE(message->text(), SaveFailureText(file, expected));
        QVERIFY(window->isVisible());
        QCOMPARE(confirmed->count(), 0);
        const auto *preview = window->findChild<QLabel *>(ObjectName::Label3);
        if (savePoint == SavePoint::SettingsColor) {
            // The preview shows what is stored, not the colour that could not be saved.
            QCOMPARE(preview->palette().color(QPalette::Window),
                     ColorFromOle(ReadColorSetting(file, BackColorSetting), preview->palette()));
            QVERIFY(preview->palette().color(QPalette::Window) != chooser.color);
        } else {
            QCOMPARE(window->previewFont(), chooser.font);
        }
        message->done(QMessageBox::Ok);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window->findChild<QMessageBox *>(ObjectName::SaveFailureMessage));
    } else {
        QCOMPARE(requested->count(), 1);
        QCOMPARE(requested->at(0).at(0).value<std::error_code>(), expected);
    }

    // With the cause gone, the same action saves.
    removeCause();
    act();
    if (window) {
        QVERIFY(!window->findChild<QMessageBox *>(ObjectName::SaveFailureMessage));
        if (savePoint == SavePoint::SettingsOk) {
            QCOMPARE(confirmed->count(), 1);
            QCOMPARE(ReadFontSettings(file), chooser.font);
        } else {
            QCOMPARE(ReadColorSetting(file, BackColorSetting), OleFromColor(chooser.color));
        }
    } else {
        QCOMPARE(requested->count(), 2);
        QCOMPARE(requested->at(1).at(0).value<std::error_code>(), std::error_code());
        QCOMPARE(ReadIniValue(file, "FONT", "BKCOLOR"), std::string("-2147483647"));
    }
    QCOMPARE(HiddenFiles(home.path()), QStringList());
}

void TestSaveFailures::noPlaceIsToldAndNothingIsWritten_data()
{
    QTest::addColumn<SavePoint>("savePoint");

    QTest::newRow("settings window OK") << SavePoint::SettingsOk;
    QTest::newRow("settings window colour") << SavePoint::SettingsColor;
    QTest::newRow("strip hand-over") << SavePoint::StripHandOver;
}

void TestSaveFailures::noPlaceIsToldAndNothingIsWritten()
{
    QFETCH(SavePoint, savePoint);

    // Where SettingsFilePath() finds no place, the windows get an empty path, which is relative:
    // whatever went astray would land in the current folder.
    QTemporaryDir current;
    QVERIFY(current.isValid());
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    const auto goBack = qScopeGuard([&previousFolder] { QDir::setCurrent(previousFolder); });
    const fs::path nowhere;
    const std::error_code expected = SettingsError::NoPlaceForSettings;

    FixedChooser chooser;
    if (savePoint == SavePoint::StripHandOver) {
        StripWindow strip(nowhere);
        QSignalSpy requested(&strip, &StripWindow::settingsRequested);
        QTest::mouseDClick(strip.findChild<QLabel *>(ObjectName::Label1), Qt::LeftButton);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.at(0).at(0).value<std::error_code>(), expected);
    } else {
        SettingsWindow window(nowhere, chooser);
        window.show();
        QSignalSpy confirmed(&window, &SettingsWindow::confirmed);
        QTest::mouseClick(window.findChild<QPushButton *>(savePoint == SavePoint::SettingsOk
                                                                  ? ObjectName::Command1
                                                                  : ObjectName::Command3),
                          Qt::LeftButton);
        auto *message = window.findChild<QMessageBox *>(ObjectName::SaveFailureMessage);
        QVERIFY(message);
        QCOMPARE(message->text(), SaveFailureText(nowhere, expected));
        // The reason, and no empty line where a file would be named.
        QVERIFY2(message->text().contains(QStringLiteral("場所がありません")),
                 qPrintable(message->text()));
        QCOMPARE(message->text().count(u'\n'), 1);
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(window.isVisible());
        message->done(QMessageBox::Ok);
    }
    QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                            | QDir::NoDotAndDotDot),
             QStringList());
}

void TestSaveFailures::failingCallLeavesTheFileAsItWas_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("fileExists");

    for (const bool exists : {true, false}) {
        const char *file = exists ? "settings file" : "no file yet";
        QTest::addRow("fsync: disk error, %s", file) << QByteArray("fsync") << EIO << exists;
        QTest::addRow("fsync: disk full, %s", file) << QByteArray("fsync") << ENOSPC << exists;
        // A network file system writes back at the last close and reports what went wrong there.
        QTest::addRow("close: disk error, %s", file) << QByteArray("close") << EIO << exists;
        QTest::addRow("close: quota, %s", file) << QByteArray("close") << EDQUOT << exists;
        QTest::addRow("rename: disk error, %s", file) << QByteArray("rename") << EIO << exists;
        QTest::addRow("rename: busy, %s", file) << QByteArray("rename") << EBUSY << exists;
    }
}

void TestSaveFailures::failingCallLeavesTheFileAsItWas()
{
    QFETCH(QByteArray, call);
    QFETCH(int, error);
    QFETCH(bool, fileExists);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const fs::path file = ToPath(folder.filePath(QStringLiteral("vorure.ini")));
    if (fileExists)
        QVERIFY(WriteFile(file, DesignedFile));
    const FileState before = FileState::of(file);

    std::error_code result;
    {
        const InjectedFault fault(FaultSpec(call.constData(), error));
        result = WriteIniValue(file, "FONT", "NAME", "New");
    }

    QCOMPARE(result, std::error_code(error, std::generic_category()));
    QVERIFY(FileState::of(file) == before);
    QCOMPARE(HiddenFiles(folder.path()), QStringList());
    // Nothing is left that would trouble the next save.
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), std::error_code());
    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("New"));
}

void TestSaveFailures::fileSystemWithoutModesStillSaves_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("alicesFile"); // another user's file, which root gives back to her
    QTest::addColumn<std::error_code>("error");

    const std::error_code saved;
    // FAT through FUSE, and others that have no Unix modes or owners.
    QTest::newRow("fchmod: not implemented") << FaultSpec("fchmod", ENOSYS) << false << saved;
    QTest::newRow("fchmod: not supported") << FaultSpec("fchmod", EOPNOTSUPP) << false << saved;
    // What FAT without the option "quiet" says to a mode it cannot keep.
    QTest::newRow("fchmod: not permitted") << FaultSpec("fchmod", EPERM) << false << saved;
    QTest::newRow("fchown: not implemented") << FaultSpec("fchown", ENOSYS) << true << saved;
    QTest::newRow("fchown: not supported") << FaultSpec("fchown", EOPNOTSUPP) << true << saved;
    // A disk that fails is no file system without modes.
    QTest::newRow("fchmod: disk error")
            << FaultSpec("fchmod", EIO) << false << std::make_error_code(std::errc::io_error);
}

void TestSaveFailures::fileSystemWithoutModesStillSaves()
{
    QFETCH(QByteArray, fault);
    QFETCH(bool, alicesFile);
    QFETCH(std::error_code, error);

    // Only where the owner differs is there an owner to give.
    if (alicesFile && !RunningAsRoot())
        QSKIP("giving a file to another user needs root");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const fs::path file = ToPath(folder.filePath(QStringLiteral("vorure.ini")));
    QVERIFY(WriteFile(file, DesignedFile));
    // The temporary file is made 0600: a mode that a file system without modes would show for
    // all of them, and which gives no one more than the file's own.
    QCOMPARE(::chmod(file.c_str(), 0644), 0);
    if (alicesFile)
        QCOMPARE(::chown(file.c_str(), 4242, 4242), 0);
    const FileState before = FileState::of(file);

    std::error_code result;
    {
        const InjectedFault injected(fault);
        result = WriteIniValue(file, "FONT", "NAME", "New");
    }

    QCOMPARE(result, error);
    if (error)
        QVERIFY(FileState::of(file) == before);
    else
        QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("New"));
    QCOMPARE(HiddenFiles(folder.path()), QStringList());
}

void TestSaveFailures::renameRefusedInStickyFolderLeavesTheFile()
{
    // In a sticky folder only a file's owner may rename over it: a user who may write another
    // user's file there can make the temporary file, but the rename fails for real.
    if (!RunningAsRoot())
        QSKIP("giving a file to another user and saving as a third needs root");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 01777), 0);
    const fs::path file = ToPath(folder.filePath(QStringLiteral("vorure.ini")));
    QVERIFY(WriteFile(file, DesignedFile));
    QCOMPARE(::chmod(file.c_str(), 0666), 0);
    QCOMPARE(::chown(file.c_str(), 4242, 4242), 0);
    const FileState before = FileState::of(file);

    constexpr int ChildFailed = 255;
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(4244, 4244, 4244) != 0
            || ::setresuid(4244, 4244, 4244) != 0)
            ::_exit(ChildFailed);
        const std::error_code error = WriteIniValue(file, "FONT", "NAME", "New");
        ::_exit(error.category() == std::generic_category() && error.value() < ChildFailed
                        ? error.value()
                        : ChildFailed);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), EPERM);
    QVERIFY(FileState::of(file) == before);
    QCOMPARE(HiddenFiles(folder.path()), QStringList());
}

void TestSaveFailures::everyReasonIsJapanese_data()
{
    QTest::addColumn<std::error_code>("error");
    QTest::addColumn<bool>("systemWords"); // the system's text follows as the detail

    const auto posix = [](int value) { return std::error_code(value, std::generic_category()); };
    QTest::newRow("not implemented") << posix(ENOSYS) << false;
    QTest::newRow("not supported") << posix(EOPNOTSUPP) << false;
    QTest::newRow("a name that is there: a folder link that leads nowhere")
            << posix(EEXIST) << false;
    QTest::newRow("across file systems") << posix(EXDEV) << false;
    QTest::newRow("no locks") << posix(ENOLCK) << true;
    QTest::newRow("stale handle") << posix(ESTALE) << true;
    QTest::newRow("an untrusted link") << std::error_code(SettingsError::UntrustedLink) << false;
    QTest::newRow("another user's folder")
            << std::error_code(SettingsError::OthersFolder) << false;
    QTest::newRow("several names in an open folder")
            << std::error_code(SettingsError::SeveralNamesInOpenFolder) << false;
    QTest::newRow("an access list that cannot be kept")
            << std::error_code(SettingsError::AccessListWouldBeLost) << false;
}

void TestSaveFailures::everyReasonIsJapanese()
{
    QFETCH(std::error_code, error);
    QFETCH(bool, systemWords);

    const QString text = SaveFailureText("/home/user/.config/vorure/vorure.ini", error);
    const QString reason = text.section(u'\n', 2);
    QVERIFY2(StartsInJapanese(reason), qPrintable(text));
    const QString systemText = QString::fromLocal8Bit(error.message());
    QCOMPARE(reason.contains(systemText), systemWords);
    if (systemWords)
        QVERIFY2(reason.indexOf(systemText) > reason.indexOf(QStringLiteral("詳細")),
                 qPrintable(text));
}

QTEST_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"
