// Whatever the settings file holds at start-up (nothing, rubbish, far too much, numbers out of
// range, bytes of no encoding), both windows come up in the stored look where a value is good
// and in the designed look where it is not, the strip sits in its corner, and the file is not
// touched.

#include "datetext/eradatetext.h"
#include "settings/appearance.h"
#include "settings/inivalues.h"
#include "settings/settingkeys.h"
#include "settingswindow/appearancechooser.h"
#include "settingswindow/settingswindow.h"
#include "strip/stripwindow.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"
#include "ui/olecolor.h"
#include "ui/twips.h"

#include "brokensettings.h"
#include "striplook.h"
#include "testfiles.h"

#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class NoChooser final : public AppearanceChooser
{
public:
    std::optional<FontSettings> chooseFont(const FontSettings &, QWidget *) override
    {
        return std::nullopt;
    }
    std::optional<QColor> chooseColor(const QColor &, QWidget *) override { return std::nullopt; }
};

} // namespace

class TestBadSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }

    void startsInTheLookOfWhatIsGood_data();
    void startsInTheLookOfWhatIsGood();
};

void TestBadSettings::startsInTheLookOfWhatIsGood_data()
{
    AddBrokenSettingsRows();
}

void TestBadSettings::startsInTheLookOfWhatIsGood()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, fileExists);
    QFETCH(Appearance, look);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const fs::path file = ToPath(folder.filePath("vorure.ini"));
    if (fileExists) {
        QVERIFY(WriteFile(file, contents));
        // A modification time in the past, so that a rewrite within the same clock tick shows.
        const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, file.c_str(), past, 0), 0);
    }
    const FileState before = FileState::of(file);

    StripWindow strip(file);
    strip.show();
    const auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
    QVERIFY(label);
    QCOMPARE(label->text(), QString::fromStdString(MakeEraDateText()));
    CompareStripLook(strip, look);
    if (QTest::currentTestFailed())
        return;

    // In its corner, the whole text showing as far as the screen allows.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect window = strip.frameGeometry();
    QCOMPARE(strip.size(), label->sizeHint().boundedTo(screen->availableGeometry().size()));
    QCOMPARE(window.right(), screen->geometry().right());
    QCOMPARE(window.bottom() + 1,
             screen->geometry().height() - TwipsToPixels(400, screen->logicalDotsPerInchY()));
    QVERIFY(window.left() >= screen->geometry().left());

    // Ticking reads nothing and writes nothing; neither does the settings window coming up.
    QVERIFY(QMetaObject::invokeMethod(strip.findChild<QTimer *>(ObjectName::Timer1),
                                      "timeout"));
    NoChooser chooser;
    SettingsWindow settingsWindow(file, chooser);
    QCOMPARE(settingsWindow.previewFont(), look.font);
    const auto *preview = settingsWindow.findChild<QLabel *>(ObjectName::Label3);
    QCOMPARE(preview->palette().color(QPalette::Window),
             ColorFromOle(look.backColor, preview->palette()));
    QCOMPARE(preview->palette().color(QPalette::WindowText),
             ColorFromOle(look.foreColor, preview->palette()));
    QVERIFY(FileState::of(file) == before);
}

QTEST_MAIN(TestBadSettings)
#include "tst_badsettings.moc"
