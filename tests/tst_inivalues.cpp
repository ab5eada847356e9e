// Single values in the settings file: read, written, cut to length, kept in the file's encoding,
// and refused when they cannot be stored.

#include "settings/appearance.h"
#include "settings/atomicfile.h"
#include "settings/inivalues.h"
#include "settings/settingserror.h"
#include "settings/textencoding.h"

#include "settingsfixture.h"
#include "testfiles.h"

#include <QDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A settings file of exactly size bytes whose NAME is Arial; a comment fills it up.
QByteArray SettingsFileOfSize(qsizetype size)
{
    QByteArray bytes("[FONT]\nNAME=Arial\n;");
    bytes.append(size - bytes.size() - 1, 'x');
    bytes.append('\n');
    return bytes;
}

} // namespace

class TestIniValues : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFileReadsEmptyAndCreatesNothing();
    void firstWriteCreatesFile_data();
    void firstWriteCreatesFile();
    void longValueIsCut_data();
    void longValueIsCut();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void shiftJisFileIsReadAndConvertedOnWrite();
    void strayByteKeepsOtherLinesOnWrite();
    void byteOrderMarkIsKept();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void unstorableWriteIsRefused_data();
    void unstorableWriteIsRefused();
    void folderInPlaceOfFile();
    void unreadableFileReadsEmpty();

private:
    fs::path pathOf(const QString &name) const { return m_settings->pathOf(name); }

    std::unique_ptr<SettingsFixture> m_settings;
};

void TestIniValues::init()
{
    m_settings = std::make_unique<SettingsFixture>();
}

void TestIniValues::cleanup()
{
    // Whatever a test did, successful or refused writes leave no temporary file behind.
    const QStringList leftovers = m_settings->leftovers();
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u' ')));
    m_settings.reset();
}

void TestIniValues::missingFileReadsEmptyAndCreatesNothing()
{
    QCOMPARE(ReadIniValue(pathOf("vorure.ini"), "FONT", "NAME"), std::string());
    QCOMPARE(ReadIniValue(pathOf("config/vorure/vorure.ini"), "FONT", "NAME"), std::string());
    QCOMPARE(ReadAppearance(pathOf("vorure.ini")), DesignedAppearance());
    QVERIFY(QDir(m_settings->folder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                           | QDir::NoDotAndDotDot));
}

void TestIniValues::firstWriteCreatesFile_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("in existing folder") << QStringLiteral("vorure.ini");
    QTest::newRow("in folders yet to be made") << QStringLiteral("config/vorure/vorure.ini");
}

void TestIniValues::firstWriteCreatesFile()
{
    QFETCH(QString, name);

    const fs::path file = pathOf(name);
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", ToStd(MsPGothicUtf8)), std::error_code());
    QCOMPARE(ReadFile(file), QByteArray("[FONT]\nNAME=") + MsPGothicUtf8 + '\n');
}

void TestIniValues::longValueIsCut_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray a252(252, 'a');
    const QByteArray a253(253, 'a');
    const QByteArray a254(254, 'a');
    QTest::newRow("254 bytes whole") << a254 << a254;
    QTest::newRow("255 bytes cut") << a254 + 'b' << a254;
    QTest::newRow("2000 bytes cut") << QByteArray(2000, 'c') << QByteArray(254, 'c');
    QTest::newRow("three-byte char ends at 254") << QByteArray(251, 'a') + "あ"
                                                 << QByteArray(251, 'a') + "あ";
    QTest::newRow("three-byte char across 254, one byte in") << a253 + "あ" << a253;
    QTest::newRow("three-byte char across 254, two bytes in") << a252 + "あ" << a252;
    QTest::newRow("four-byte char across 254") << a252 + "\xF0\x9F\x98\x80" << a252;
    QTest::newRow("Japanese only") << QByteArray("あ").repeated(90)
                                   << QByteArray("あ").repeated(84);
}

void TestIniValues::longValueIsCut()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);

    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\nNAME=" + value + "\nSize=9\n"));
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), expected);
}

void TestIniValues::writtenValueReadsBack_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("value");

    const QByteArray crlfFile("; mine\r\n[OTHER]\r\nNAME=other\r\n\r\n[font]\r\nname=Old\r\n");
    QTest::newRow("Japanese, new file") << QByteArray() << MsPGothicUtf8;
    QTest::newRow("Japanese, existing CRLF file") << crlfFile << MsPGothicUtf8;
    QTest::newRow("surrounding blanks") << crlfFile << QByteArray("  Arial  ");
    QTest::newRow("surrounding quotes") << crlfFile << QByteArray("\"Arial\"");
    QTest::newRow("empty") << crlfFile << QByteArray();
    QTest::newRow("254 bytes of Japanese and ASCII")
            << crlfFile << QByteArray("ゴ").repeated(84) + "xx";
}

void TestIniValues::writtenValueReadsBack()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, value);

    const fs::path file = pathOf("vorure.ini");
    if (!original.isEmpty())
        QVERIFY(WriteFile(file, original));
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", ToStd(value)), std::error_code());
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), value);
    if (!original.isEmpty())
        QCOMPARE(ReadIniValue(file, "OTHER", "NAME"), std::string("other"));
}

void TestIniValues::shiftJisFileIsReadAndConvertedOnWrite()
{
    const fs::path file = pathOf("vorure.ini");
    // "; 設定" heads the file, so the conversion must keep text that is not a value too.
    const QByteArray shiftJis =
            "; \x90\xDD\x92\xE8\r\n[FONT]\r\nNAME=" + MsPGothicCp932 + "\r\nSize=9\r\n";
    QVERIFY(WriteFile(file, shiftJis));

    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), MsPGothicUtf8);
    QCOMPARE(ReadFile(file), shiftJis);

    QCOMPARE(WriteIniValue(file, "FONT", "Size", "10"), std::error_code());
    QCOMPARE(ReadFile(file),
             QByteArray("; 設定\r\n[FONT]\r\nNAME=") + MsPGothicUtf8 + "\r\nSize=10\r\n");
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), MsPGothicUtf8);
}

void TestIniValues::strayByteKeepsOtherLinesOnWrite()
{
    // An editor saved a Latin-1 comment into a UTF-8 file: the Japanese face must survive a save.
    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\n; caf\xE9\nNAME=" + MsPGothicUtf8 + "\n"));
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), MsPGothicUtf8);
    QCOMPARE(WriteIniValue(file, "FONT", "Size", "10"), std::error_code());
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), MsPGothicUtf8);
    QVERIFY(IsValidUtf8(ReadFile(file).toStdString()));
}

void TestIniValues::byteOrderMarkIsKept()
{
    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "\xEF\xBB\xBF[FONT]\nNAME=Old\n"));
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), std::error_code());
    QCOMPARE(ReadFile(file), QByteArray("\xEF\xBB\xBF[FONT]\nNAME=New\n"));
}

void TestIniValues::fileSizeLimit_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("writable");

    const auto limit = static_cast<qsizetype>(MaxIniFileBytes);
    QTest::newRow("at the limit") << limit << QByteArray("Times") << true << true;
    QTest::newRow("over the limit") << limit + 1 << QByteArray("Times") << false << false;
    QTest::newRow("far over the limit") << 3 * limit << QByteArray("Times") << false << false;
    QTest::newRow("write would pass the limit") << limit - 3 << QByteArray("ArialBlack") << true
                                                << false;
}

void TestIniValues::fileSizeLimit()
{
    QFETCH(qsizetype, size);
    QFETCH(QByteArray, newName);
    QFETCH(bool, readable);
    QFETCH(bool, writable);

    const fs::path file = pathOf("vorure.ini");
    const QByteArray original = SettingsFileOfSize(size);
    QVERIFY(WriteFile(file, original));

    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string(readable ? "Arial" : ""));
    const std::error_code error = WriteIniValue(file, "FONT", "NAME", ToStd(newName));
    if (writable) {
        QCOMPARE(error, std::error_code());
        QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), newName);
    } else {
        QCOMPARE(error, std::make_error_code(std::errc::file_too_large));
        QCOMPARE(ReadFile(file), original);
    }
}

void TestIniValues::unstorableWriteIsRefused_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("LF in value") << QByteArray("FONT") << QByteArray("NAME") << QByteArray("a\nb");
    QTest::newRow("CRLF in value") << QByteArray("FONT") << QByteArray("NAME")
                                   << QByteArray("a\r\nb");
    QTest::newRow("empty key") << QByteArray("FONT") << QByteArray() << QByteArray("x");
    QTest::newRow("empty section") << QByteArray() << QByteArray("NAME") << QByteArray("x");
    QTest::newRow("equals in key") << QByteArray("FONT") << QByteArray("A=B") << QByteArray("x");
    QTest::newRow("bracket in section") << QByteArray("FO]NT") << QByteArray("NAME")
                                        << QByteArray("x");
}

void TestIniValues::unstorableWriteIsRefused()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);

    const std::error_code invalid = SettingsError::UnstorableText;
    const fs::path missing = pathOf("missing.ini");
    QCOMPARE(WriteIniValue(missing, ToStd(section), ToStd(key), ToStd(value)), invalid);
    QVERIFY(!fs::exists(missing));

    // Nothing of a refused call is written, not even the keys before the bad one.
    const fs::path file = pathOf("vorure.ini");
    const QByteArray original("[FONT]\nNAME=Old\n");
    QVERIFY(WriteFile(file, original));
    QCOMPARE(WriteIniValues(file, ToStd(section), {{"Size", "9"}, {ToStd(key), ToStd(value)}}),
             invalid);
    QCOMPARE(ReadFile(file), original);
}

void TestIniValues::folderInPlaceOfFile()
{
    const fs::path folder = pathOf("vorure.ini");
    fs::create_directory(folder);

    QCOMPARE(ReadIniValue(folder, "FONT", "NAME"), std::string());
    const auto isFolder = std::make_error_code(std::errc::is_a_directory);
    QCOMPARE(WriteIniValue(folder, "FONT", "NAME", "Arial"), isFolder);
    QCOMPARE(ReplaceFileContents(folder, "[FONT]\n"), isFolder);
    QVERIFY(fs::is_directory(folder));
    QVERIFY(fs::is_empty(folder));
}

void TestIniValues::unreadableFileReadsEmpty()
{
    if (RunningAsRoot())
        QSKIP("root reads unreadable files regardless");
    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\nNAME=Old\n"));
    QCOMPARE(::chmod(file.c_str(), 0200), 0);
    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string());
}

QTEST_GUILESS_MAIN(TestIniValues)
#include "tst_inivalues.moc"
