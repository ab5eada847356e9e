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

#include "testfiles.h"

#include <QLabel>
#include <QRandomGenerator>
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

QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

QByteArray FontFile(const QByteArray &keys)
{
    return "; written by hand\n[FONT]\n" + keys + "\n";
}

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
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<qint32>("backColor");
    QTest::addColumn<qint32>("foreColor");

    const QByteArray designedName(DesignedSetting::FontName.data(),
                                  qsizetype(DesignedSetting::FontName.size()));
    const double designedSize = DesignedSetting::FontSize;
    const bool designedBold = DesignedSetting::Bold;
    const bool designedItalic = DesignedSetting::Italic;
    const qint32 designedBack = DesignedSetting::BackColor;
    const qint32 designedFore = DesignedSetting::ForeColor;
    // A row whose file yields nothing usable.
    const auto designed = [&](const char *row, const QByteArray &contents) {
        QTest::newRow(row) << contents << designedName << designedSize << designedBold
                           << designedItalic << designedBack << designedFore;
    };
    // A row whose file yields nothing usable but its size.
    const auto sized = [&](const char *row, const QByteArray &sizeText, double size) {
        QTest::newRow(row) << FontFile("Size=" + sizeText) << designedName << size
                           << designedBold << designedItalic << designedBack << designedFore;
    };
    const QByteArray goodKeys("NAME=IPAMincho\nSize=12\nBold=False\nItalic=True\n"
                              "BKCOLOR=255\nFTCOLOR=16776960");

    designed("empty file", QByteArray());
    designed("random bytes", RandomBytes(4096, 20190501));
    designed("random bytes after a good header", "[FONT]\n" + RandomBytes(4096, 20190430));
    QByteArray huge = FontFile(goodKeys);
    huge += QByteArray(24 * 1024 * 1024, ';');
    designed("24 MB, good keys first", huge);
    QByteArray longLine = "; " + QByteArray(600 * 1024, 'x') + '\n' + FontFile(goodKeys);
    QTest::newRow("600 KB comment line before good keys")
            << longLine << QByteArray("IPAMincho") << 12.0 << false << true << 255
            << 0x00FFFF00;
    QTest::newRow("600 KB name, cut to whole characters")
            << FontFile("NAME=" + QByteArray("明").repeated(200 * 1024))
            << QByteArray("明").repeated(84) << designedSize << designedBold << designedItalic
            << designedBack << designedFore;

    sized("size 0", "0", designedSize);
    sized("size negative", "-9", designedSize);
    sized("size NaN", "NaN", designedSize);
    sized("size infinite", "inf", designedSize);
    sized("size 1e300", "1e300", designedSize);
    sized("size 4096", "4096", designedSize);
    sized("size just past the largest", "1638.0001", designedSize);
    sized("size that would fill hundreds of megabytes", "2048", designedSize);
    sized("size just below the smallest", "0.9999", designedSize);
    sized("size with unit", "9pt", designedSize);
    sized("size in full-width digits", "１２", designedSize);
    sized("size of 400 digits", QByteArray(400, '9'), designedSize);
    sized("size with comma", "10,5", 10.5);
    sized("size smallest", "1", 1.0);
    sized("size largest", "1638", 1638.0);

    designed("flags and colours not understood",
             FontFile("Bold=1\nItalic=yes\nBKCOLOR=red\nFTCOLOR=0x0000FF"));
    designed("colours out of range",
             FontFile("BKCOLOR=4294967296\nFTCOLOR=-2147483649"));
    designed("colours over 32 bits in hexadecimal",
             FontFile("BKCOLOR=&H1FFFFFFFF&\nFTCOLOR=&H100000000"));
    designed("system colours that do not exist",
             FontFile("BKCOLOR=&H800000FF&\nFTCOLOR=&H80000019&"));
    designed("system colour with other bits set", FontFile("FTCOLOR=&H80FF0012&"));

    QTest::newRow("bytes of no encoding in a comment")
            << QByteArray("; caf\xE9\xFF\n[FONT]\nNAME=Arial\nSize=12\n") << QByteArray("Arial")
            << 12.0
            << designedBold << designedItalic << designedBack << designedFore;
    designed("bytes of no encoding as the name", FontFile("NAME=\xFD\xFE\xFF"));
    designed("name of blanks and quotes", FontFile("NAME=  \"\"  "));
    designed("keys in another section only", "[OTHER]\n" + goodKeys + '\n');
    QTest::newRow("good keys in a second FONT section are not read")
            << FontFile("Size=11") + "[FONT]\n" + goodKeys + '\n' << designedName << 11.0
            << designedBold << designedItalic << designedBack << designedFore;
}

void TestBadSettings::startsInTheLookOfWhatIsGood()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, name);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(qint32, backColor);
    QFETCH(qint32, foreColor);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const fs::path file = fs::path(QFile::encodeName(folder.filePath("vorure.ini")).toStdString());
    {
        QFile out(QString::fromStdString(file.string()));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(contents), contents.size());
    }
    // A modification time in the past, so that a rewrite within the same clock tick shows.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, file.c_str(), past, 0), 0);
    const FileState before = FileState::of(file);

    Form1 strip(file);
    strip.show();
    const auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
    QVERIFY(label);
    QCOMPARE(label->text(), QString::fromStdString(MakeEraDateText()));
    QVERIFY(label->font().families().contains(QString::fromUtf8(name)));
    QCOMPARE(label->font().pointSizeF(), size);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->font().italic(), italic);
    QCOMPARE(strip.palette().color(QPalette::Window), ColorFromOle(backColor, strip.palette()));
    QCOMPARE(label->palette().color(QPalette::WindowText),
             ColorFromOle(foreColor, label->palette()));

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
    Form2 settingsWindow(file, chooser);
    QCOMPARE(settingsWindow.previewFont(),
             (FontSettings{name.toStdString(), size, bold, italic}));
    const auto *preview = settingsWindow.findChild<QLabel *>(ObjectName::Label3);
    QCOMPARE(preview->palette().color(QPalette::Window),
             ColorFromOle(backColor, preview->palette()));
    QCOMPARE(preview->palette().color(QPalette::WindowText),
             ColorFromOle(foreColor, preview->palette()));
    QVERIFY(FileState::of(file) == before);
}

QTEST_MAIN(TestBadSettings)
#include "tst_badsettings.moc"
