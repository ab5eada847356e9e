// The look as a whole: each of the six values read on its own, falling back to its designed value
// alone, and all of them written in one save.

#include "settings/appearance.h"
#include "settings/settingkeys.h"

#include "brokensettings.h"
#include "settingsfixture.h"
#include "testfiles.h"

#include <QtTest>

#include <memory>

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

QTEST_GUILESS_MAIN(TestAppearance)
#include "tst_appearance.moc"
