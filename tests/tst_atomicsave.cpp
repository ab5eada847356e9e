// A save replaces the settings file as a whole and keeps what the user set up around it: its
// permissions, the umask for a new file, symbolic links on the way to it; a save that fails
// half-way leaves the old file.

#include "settings/inivalues.h"

#include "settingsfixture.h"
#include "testfiles.h"

#include <QScopeGuard>
#include <QtTest>

#include <memory>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

mode_t PermissionsOf(const fs::path &file)
{
    struct stat info = {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace

class TestAtomicSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void permissionsAreKept_data();
    void permissionsAreKept();
    void newFileFollowsUmask_data();
    void newFileFollowsUmask();
    void symbolicLinkStaysLink_data();
    void symbolicLinkStaysLink();
    void failedWriteLeavesNoTrace();

private:
    fs::path pathOf(const QString &name) const { return m_settings->pathOf(name); }

    std::unique_ptr<SettingsFixture> m_settings;
};

void TestAtomicSave::init()
{
    m_settings = std::make_unique<SettingsFixture>();
}

void TestAtomicSave::cleanup()
{
    // Whatever a test did, successful or refused writes leave no temporary file behind.
    const QStringList leftovers = m_settings->leftovers();
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u' ')));
    m_settings.reset();
}

void TestAtomicSave::permissionsAreKept_data()
{
    QTest::addColumn<uint>("mode");

    QTest::newRow("private") << 0600u;
    QTest::newRow("group readable") << 0640u;
    QTest::newRow("world readable") << 0644u;
    QTest::newRow("everyone writes") << 0666u;
}

void TestAtomicSave::permissionsAreKept()
{
    QFETCH(uint, mode);

    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
    QCOMPARE(::chmod(file.c_str(), mode), 0);
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), std::error_code());
    QCOMPARE(ReadFile(file), QByteArray("[FONT]\nNAME=New\n"));
    QCOMPARE(uint(PermissionsOf(file)), mode);
}

void TestAtomicSave::newFileFollowsUmask_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("expected");

    QTest::newRow("022") << 022u << 0644u;
    QTest::newRow("077") << 077u << 0600u;
    QTest::newRow("002") << 002u << 0664u;
}

void TestAtomicSave::newFileFollowsUmask()
{
    QFETCH(uint, mask);
    QFETCH(uint, expected);

    const mode_t previous = ::umask(static_cast<mode_t>(mask));
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    const fs::path file = pathOf("vorure.ini");
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "Arial"), std::error_code());
    QCOMPARE(uint(PermissionsOf(file)), expected);
}

void TestAtomicSave::symbolicLinkStaysLink_data()
{
    QTest::addColumn<QString>("linkText");   // %1 stands for the test folder
    QTest::addColumn<QString>("middleLink"); // a second link to real.ini on the way, if any
    QTest::addColumn<QString>("realName");
    QTest::addColumn<bool>("realExists");

    QTest::newRow("relative") << "real.ini" << QString() << "real.ini" << true;
    QTest::newRow("relative into subfolder") << "data/real.ini" << QString() << "data/real.ini"
                                             << true;
    QTest::newRow("absolute") << "%1/real.ini" << QString() << "real.ini" << true;
    QTest::newRow("link to link") << "middle.ini" << "middle.ini" << "real.ini" << true;
    QTest::newRow("dangling") << "real.ini" << QString() << "real.ini" << false;
}

void TestAtomicSave::symbolicLinkStaysLink()
{
    QFETCH(QString, linkText);
    QFETCH(QString, middleLink);
    QFETCH(QString, realName);
    QFETCH(bool, realExists);

    const fs::path real = pathOf(realName);
    fs::create_directories(real.parent_path());
    if (realExists)
        QVERIFY(WriteFile(real, "[FONT]\nNAME=Old\n"));
    const fs::path link = pathOf("vorure.ini");
    const fs::path linkTarget =
            QString(linkText).replace(QStringLiteral("%1"), m_settings->folder()).toStdString();
    fs::create_symlink(linkTarget, link);
    if (!middleLink.isEmpty())
        fs::create_symlink(realName.toStdString(), pathOf(middleLink));

    QCOMPARE(WriteIniValue(link, "FONT", "NAME", "New"), std::error_code());

    QVERIFY(fs::is_symlink(link));
    QCOMPARE(fs::read_symlink(link), linkTarget);
    if (!middleLink.isEmpty())
        QVERIFY(fs::is_symlink(pathOf(middleLink)));
    QCOMPARE(ReadFile(real), QByteArray("[FONT]\nNAME=New\n"));
    QCOMPARE(ReadIniValue(link, "FONT", "NAME"), std::string("New"));
}

void TestAtomicSave::failedWriteLeavesNoTrace()
{
    const fs::path file = pathOf("vorure.ini");
    const QByteArray original("[FONT]\nNAME=Old\n");
    QVERIFY(WriteFile(file, original));

    // A file size limit makes writing the temporary file fail half-way, even for root.
    rlimit previousLimit = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit smallLimit = previousLimit;
    smallLimit.rlim_cur = 64;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &smallLimit), 0);
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &previousLimit);
        std::signal(SIGXFSZ, previousHandler);
    });

    QCOMPARE(WriteIniValue(file, "FONT", "NAME", std::string(200, 'n')),
             std::make_error_code(std::errc::file_too_large));
    QCOMPARE(ReadFile(file), original);
}

QTEST_GUILESS_MAIN(TestAtomicSave)
#include "tst_atomicsave.moc"
