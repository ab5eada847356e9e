// The look as a whole: each of the six values read on its own, falling back to its designed value
// alone, all of them from one read of the file, and saves that change only what the user changed.

#include "settings/appearance.h"
#include "settings/inivalues.h"
#include "settings/settingkeys.h"

#include "brokensettings.h"
#include "reliability/twosets.h"
#include "settingsfixture.h"
#include "testfiles.h"

#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::vector<SettingUpdate>)

namespace fs = std::filesystem;

class TestAppearance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readAppearanceFallsBackPerKey_data();
    void readAppearanceFallsBackPerKey();
    void writesAppearance_data();
    void writesAppearance();
    void readsOneStateOfTheFile();
    void updatesTellWhatTheUserChanged();
    void savesOnlyWhatWasChanged_data();
    void savesOnlyWhatWasChanged();

private:
    fs::path pathOf(const QString &name) const { return m_settings->pathOf(name); }

    std::unique_ptr<SettingsFixture> m_settings;
};

void TestAppearance::init()
{
    m_settings = std::make_unique<SettingsFixture>();
}

void TestAppearance::cleanup()
{
    // Whatever a test did, successful or refused writes leave no temporary file behind.
    const QStringList leftovers = m_settings->leftovers();
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u' ')));
    m_settings.reset();
}

void TestAppearance::readAppearanceFallsBackPerKey_data()
{
    AddBrokenSettingsRows();
}

void TestAppearance::readAppearanceFallsBackPerKey()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, fileExists);
    QFETCH(Appearance, look);

    const fs::path file = pathOf("vorure.ini");
    if (fileExists)
        QVERIFY(WriteFile(file, contents));
    QCOMPARE(ReadAppearance(file), look);
    QCOMPARE(ReadFontSettings(file), look.font);
    QCOMPARE(ReadColorSetting(file, BackColorSetting), look.backColor);
    QCOMPARE(ReadColorSetting(file, ForeColorSetting), look.foreColor);
    QCOMPARE(fs::exists(file), fileExists);
}

void TestAppearance::writesAppearance_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("new file, keys in order")
            << QByteArray()
            << QByteArray("[FONT]\nNAME=Arial\nSize=10.5\nBold=False\nItalic=True\n"
                          "BKCOLOR=255\nFTCOLOR=-2147483630\n");
    QTest::newRow("existing keys replaced, new ones appended, rest kept")
            << QByteArray("; mine\r\n[FONT]\r\nSize=9\r\nBKCOLOR=-2147483647\r\n\r\n"
                          "[OTHER]\r\nX=1\r\n")
            << QByteArray("; mine\r\n[FONT]\r\nSize=10.5\r\nBKCOLOR=255\r\nNAME=Arial\r\n"
                          "Bold=False\r\nItalic=True\r\nFTCOLOR=-2147483630\r\n\r\n"
                          "[OTHER]\r\nX=1\r\n");
}

void TestAppearance::writesAppearance()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, expected);

    const fs::path file = pathOf("vorure.ini");
    if (!original.isEmpty())
        QVERIFY(WriteFile(file, original));
    const Appearance appearance{.font = {.name = "Arial", .size = 10.5, .bold = false,
                                         .italic = true},
                                .backColor = 255,
                                .foreColor = DesignedSetting::ForeColor};
    QCOMPARE(WriteFontSettings(file, appearance.font), std::error_code());
    QCOMPARE(WriteColorSettings(file, appearance.backColor, appearance.foreColor),
             std::error_code());
    QCOMPARE(ReadFile(file), expected);
    QCOMPARE(ReadAppearance(file), appearance);

    QCOMPARE(WriteColorSetting(file, BackColorSetting, 0), std::error_code());
    QCOMPARE(ReadColorSetting(file, BackColorSetting), 0);
}

void TestAppearance::readsOneStateOfTheFile()
{
    // Another program saves the two sets by turns while the look is read: each look read is the
    // one of a whole file, never some keys of one save and some of the next.
    const fs::path file = pathOf("vorure.ini");
    QCOMPARE(WriteIniValues(file, SettingsSection, FirstSet()), std::error_code());
    const Appearance first{.font = {"ＭＳ Ｐゴシック", 9, true, false},
                           .backColor = -2147483647,
                           .foreColor = -2147483630};
    const Appearance second{.font = {"ＭＳ 明朝", 10.5, false, true},
                            .backColor = 12632319,
                            .foreColor = 255};

    // The writer saves until the pipe is closed, between two saves.
    int stop[2] = {-1, -1};
    QCOMPARE(::pipe2(stop, O_CLOEXEC), 0);
    const pid_t writer = ::fork();
    QVERIFY(writer >= 0);
    if (writer == 0) {
        ::close(stop[1]);
        pollfd stopped{stop[0], POLLIN, 0};
        for (unsigned long round = 0; ::poll(&stopped, 1, 0) == 0; ++round) {
            if (WriteIniValues(file, SettingsSection, round % 2 == 0 ? SecondSet() : FirstSet()))
                ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(stop[0]);
    // For a second: long enough for hundreds of saves to land among the reads.
    int mixed = 0;
    QElapsedTimer reading;
    reading.start();
    while (!reading.hasExpired(1000)) {
        const Appearance look = ReadAppearance(file);
        if (look != first && look != second)
            ++mixed;
    }
    ::close(stop[1]);
    int status = 0;
    QCOMPARE(::waitpid(writer, &status, 0), writer);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(mixed, 0);
}

void TestAppearance::updatesTellWhatTheUserChanged()
{
    const FontSettings loaded{"IPAGothic", 10.5, true, false};
    QCOMPARE(FontUpdates(loaded, loaded),
             (std::vector<SettingUpdate>{{"NAME", "IPAGothic", "IPAGothic"},
                                         {"Size", "10.5", "10.5"},
                                         {"Bold", "True", "True"},
                                         {"Italic", "False", "False"}}));
    // A size that only differs beyond what the file keeps is no change.
    QCOMPARE(FontUpdates(loaded, {"IPAMincho", 10.50001, true, true}),
             (std::vector<SettingUpdate>{{"NAME", std::nullopt, "IPAMincho"},
                                         {"Size", "10.5", "10.5"},
                                         {"Bold", "True", "True"},
                                         {"Italic", std::nullopt, "True"}}));
    QCOMPARE(ColorUpdate(BackColorSetting, 255, 255), (SettingUpdate{"BKCOLOR", "255", "255"}));
    QCOMPARE(ColorUpdate(ForeColorSetting, 255, 0), (SettingUpdate{"FTCOLOR", std::nullopt, "0"}));
}

void TestAppearance::savesOnlyWhatWasChanged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::vector<SettingUpdate>>("updates");
    QTest::addColumn<QByteArray>("expected");

    const auto rewrite = [](std::string_view key, const char *text) {
        return SettingUpdate{std::string(key), text, text};
    };
    const auto change = [](std::string_view key, const char *text) {
        return SettingUpdate{std::string(key), std::nullopt, text};
    };
    QTest::newRow("value as loaded: rewritten in canonical form")
            << QByteArray("[FONT]\nSize=10.50\nBold=true\n")
            << std::vector{rewrite(SettingKey::FontSize, "10.5"), rewrite(SettingKey::Bold, "True")}
            << QByteArray("[FONT]\nSize=10.5\nBold=True\n");
    QTest::newRow("the same value in another spelling counts as the value loaded")
            << QByteArray("[FONT]\nBKCOLOR=&H80000001&\n")
            << std::vector{rewrite(SettingKey::BackColor, "-2147483647")}
            << QByteArray("[FONT]\nBKCOLOR=-2147483647\n");
    QTest::newRow("changed by another program since loading: left")
            << QByteArray("[FONT]\nSize=12\nBKCOLOR=&HFF&\n")
            << std::vector{rewrite(SettingKey::FontSize, "10.5"),
                           rewrite(SettingKey::BackColor, "-2147483647")}
            << QByteArray("[FONT]\nSize=12\nBKCOLOR=&HFF&\n");
    QTest::newRow("missing, loaded as designed: written")
            << QByteArray("[FONT]\nNAME=Arial\n")
            << std::vector{rewrite(SettingKey::ForeColor, "-2147483630")}
            << QByteArray("[FONT]\nNAME=Arial\nFTCOLOR=-2147483630\n");
    QTest::newRow("unconvertible, loaded as designed: written")
            << QByteArray("[FONT]\nFTCOLOR=pink\n")
            << std::vector{rewrite(SettingKey::ForeColor, "-2147483630")}
            << QByteArray("[FONT]\nFTCOLOR=-2147483630\n");
    QTest::newRow("changed by the user: stored whatever the file holds")
            << QByteArray("[FONT]\nNAME=Other\nSize=12\n")
            << std::vector{change(SettingKey::FontName, "Arial"),
                           rewrite(SettingKey::FontSize, "9")}
            << QByteArray("[FONT]\nNAME=Arial\nSize=12\n");
    QTest::newRow("no file")
            << QByteArray()
            << std::vector{rewrite(SettingKey::BackColor, "-2147483647"),
                           change(SettingKey::ForeColor, "0")}
            << QByteArray("[FONT]\nBKCOLOR=-2147483647\nFTCOLOR=0\n");
}

void TestAppearance::savesOnlyWhatWasChanged()
{
    QFETCH(QByteArray, file);
    QFETCH(std::vector<SettingUpdate>, updates);
    QFETCH(QByteArray, expected);

    const fs::path path = pathOf("vorure.ini");
    if (!file.isEmpty())
        QVERIFY(WriteFile(path, file));
    QCOMPARE(SaveSettings(path, updates), std::error_code());
    QCOMPARE(ReadFile(path), expected);
}

QTEST_GUILESS_MAIN(TestAppearance)
#include "tst_appearance.moc"
