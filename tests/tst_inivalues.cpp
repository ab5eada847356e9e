// Single values in the settings file: read, written, cut to length, kept in the file's encoding,
// and refused when they cannot be stored.

#include "settings/appearance.h"
#include "settings/atomicfile.h"
#include "settings/inivalues.h"
#include "settings/settingserror.h"
#include "settings/textencoding.h"

#include "encodedtext.h"
#include "settingsfixture.h"
#include "testfiles.h"

#include <QDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A settings file of exactly size bytes whose NAME is Arial; lines of filler fill it up, the
// last one cut short where it must.
QByteArray SettingsFileOfSize(qsizetype size, const QByteArray &filler)
{
    QByteArray bytes("[FONT]\nNAME=Arial\n");
    while (bytes.size() < size)
        bytes.append(filler.left(size - bytes.size()));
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
    void shiftJisFileStaysShiftJis();
    void linesNotWrittenKeepTheirBytes_data();
    void linesNotWrittenKeepTheirBytes();
    void byteOrderMarkIsKept();
    void utf16FileIsReadAndWrittenInUtf16_data();
    void utf16FileIsReadAndWrittenInUtf16();
    void unchangedFileIsNotRewritten_data();
    void unchangedFileIsNotRewritten();
    void concurrentSavesKeepEveryChange();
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

void TestIniValues::shiftJisFileStaysShiftJis()
{
    const fs::path file = pathOf("vorure.ini");
    // "; 設定" heads the file: a line that is not a value is kept too.
    const QByteArray shiftJis =
            "; \x90\xDD\x92\xE8\r\n[FONT]\r\nNAME=" + MsPGothicCp932 + "\r\nSize=9\r\n";
    QVERIFY(WriteFile(file, shiftJis));

    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), MsPGothicUtf8);
    QCOMPARE(ReadFile(file), shiftJis);

    // A program on Windows reads what is written as it reads the rest of the file.
    QCOMPARE(WriteIniValues(file, "FONT", {{"Size", "10"}, {"Italic", "True"}}),
             std::error_code());
    QCOMPARE(ReadFile(file), "; \x90\xDD\x92\xE8\r\n[FONT]\r\nNAME=" + MsPGothicCp932
                                     + "\r\nSize=10\r\nItalic=True\r\n");
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "ＭＳ 明朝"), std::error_code());
    QCOMPARE(ReadFile(file), QByteArray("; \x90\xDD\x92\xE8\r\n[FONT]\r\nNAME=\x82\x6C\x82\x72 "
                                        "\x96\xBE\x92\xA9\r\nSize=10\r\nItalic=True\r\n"));
    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("ＭＳ 明朝"));
}

void TestIniValues::linesNotWrittenKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // An editor saved a Latin-1 comment into the file: it comes back exactly, and the Japanese
    // face survives.
    QTest::newRow("UTF-8 file") << "[FONT]\n" + LatinComment + "\nNAME=" + MsPGothicUtf8 + "\n"
                                << "[FONT]\n" + LatinComment + "\nNAME=" + MsPGothicUtf8
                                           + "\nSize=10\n";
    QTest::newRow("Shift_JIS file")
            << "[FONT]\r\n" + LatinComment + "\r\nNAME=" + MsPGothicCp932 + "\r\nSize=9\r\n"
            << "[FONT]\r\n" + LatinComment + "\r\nNAME=" + MsPGothicCp932 + "\r\nSize=10\r\n";
    QTest::newRow("UTF-8 file with a Shift_JIS line")
            << "; 設定\n[FONT]\nNAME=" + MsPGothicCp932 + "\n"
            << "; 設定\n[FONT]\nNAME=" + MsPGothicCp932 + "\nSize=10\n";
    QTest::newRow("bytes of no encoding, NUL, lone CR")
            << QByteArray("[FONT]\n\xFF\xFE\x80\rx\0y\nSize=9", 21)
            << QByteArray("[FONT]\n\xFF\xFE\x80\rx\0y\nSize=10", 22);
}

void TestIniValues::linesNotWrittenKeepTheirBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, before));
    QCOMPARE(WriteIniValue(file, "FONT", "Size", "10"), std::error_code());
    QCOMPARE(ReadFile(file), after);
    QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "Size")), QByteArray("10"));
}

void TestIniValues::byteOrderMarkIsKept()
{
    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "\xEF\xBB\xBF[FONT]\nNAME=Old\n"));
    QCOMPARE(WriteIniValue(file, "FONT", "NAME", "New"), std::error_code());
    QCOMPARE(ReadFile(file), QByteArray("\xEF\xBB\xBF[FONT]\nNAME=New\n"));
}

void TestIniValues::utf16FileIsReadAndWrittenInUtf16_data()
{
    QTest::addColumn<QSysInfo::Endian>("order");

    QTest::newRow("little-endian (Notepad's \"Unicode\")") << QSysInfo::LittleEndian;
    QTest::newRow("big-endian") << QSysInfo::BigEndian;
}

void TestIniValues::utf16FileIsReadAndWrittenInUtf16()
{
    QFETCH(QSysInfo::Endian, order);

    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, Utf16(QStringLiteral("[FONT]\r\nNAME=ＭＳ 明朝\r\nSize=12\r\n"
                                                 "BKCOLOR=255\r\n"),
                                  order)));
    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string("ＭＳ 明朝"));
    const Appearance look = ReadAppearance(file);
    QCOMPARE(look.font.name, std::string("ＭＳ 明朝"));
    QCOMPARE(look.font.size, 12.0);
    QCOMPARE(look.backColor, 255);

    QCOMPARE(WriteIniValues(file, "FONT", {{"Size", "9"}, {"FTCOLOR", "0"}}), std::error_code());
    QCOMPARE(ReadFile(file), Utf16(QStringLiteral("[FONT]\r\nNAME=ＭＳ 明朝\r\nSize=9\r\n"
                                                  "BKCOLOR=255\r\nFTCOLOR=0\r\n"),
                                   order));
}

void TestIniValues::unchangedFileIsNotRewritten_data()
{
    QTest::addColumn<int>("mode");

    // A file no one may write is refused even for root, so a rewrite would be a failed save.
    QTest::newRow("read-only") << 0444;
    QTest::newRow("writable") << 0644;
}

void TestIniValues::unchangedFileIsNotRewritten()
{
    QFETCH(int, mode);

    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\r\nNAME=Arial\r\n Size = 9 \r\n" + LatinComment + "\r\n"));
    QCOMPARE(::chmod(file.c_str(), static_cast<mode_t>(mode)), 0);
    struct stat before = {};
    QCOMPARE(::stat(file.c_str(), &before), 0);
    const FileState state = FileState::of(file);

    QCOMPARE(WriteIniValues(file, "FONT", {{"NAME", "Arial"}, {"Size", "9"}}), std::error_code());
    QCOMPARE(WriteIniValue(file, "FONT", "size", "9"), std::error_code());
    QVERIFY(FileState::of(file) == state);
    struct stat after = {};
    QCOMPARE(::stat(file.c_str(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);

    // A change is a change: a read-only file is then refused and stays as it was.
    const std::error_code changed = WriteIniValue(file, "FONT", "Size", "10");
    QCOMPARE(changed, mode == 0444 ? std::make_error_code(std::errc::permission_denied)
                                   : std::error_code());
    QCOMPARE(FileState::of(file) == state, mode == 0444);
}

void TestIniValues::concurrentSavesKeepEveryChange()
{
    // Two programs sharing the file each save keys of their own, many times, at the same time:
    // every save of each must be in the file at the end.
    const fs::path file = pathOf("vorure.ini");
    QVERIFY(WriteFile(file, "[FONT]\nNAME=Arial\n"));
    constexpr int Writers = 2;
    constexpr int Saves = 150;
    const auto keyOf = [](int writer, int save) {
        return QStringLiteral("W%1K%2").arg(writer).arg(save).toStdString();
    };

    std::vector<pid_t> children;
    for (int writer = 0; writer < Writers; ++writer) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (int save = 0; save < Saves; ++save) {
                if (WriteIniValue(file, "FONT", keyOf(writer, save), std::to_string(save)))
                    ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    const IniText contents = ReadIniFile(file);
    int lost = 0;
    for (int writer = 0; writer < Writers; ++writer) {
        for (int save = 0; save < Saves; ++save) {
            if (contents.value("FONT", keyOf(writer, save)) != std::to_string(save))
                ++lost;
        }
    }
    QCOMPARE(lost, 0);
    QCOMPARE(contents.value("FONT", "NAME"), std::optional<std::string>("Arial"));
}

void TestIniValues::fileSizeLimit_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QByteArray>("filler");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("writable");

    const auto limit = static_cast<qsizetype>(MaxIniFileBytes);
    const QByteArray comment = ";" + QByteArray(70, 'x') + "\n";
    QTest::newRow("at the limit") << limit << comment << QByteArray("Times") << true << true;
    QTest::newRow("over the limit") << limit + 1 << comment << QByteArray("Times") << false
                                    << false;
    QTest::newRow("far over the limit") << 3 * limit << comment << QByteArray("Times") << false
                                        << false;
    QTest::newRow("write would pass the limit") << limit - 3 << comment
                                                << QByteArray("ArialBlack") << true << false;
    // The limit is on the file's bytes: bytes that read as U+FFFD (three bytes of UTF-8 each)
    // count as what they are in the file.
    QTest::newRow("600 KB of stray 0xFF lines") << qsizetype(600 * 1024) << QByteArray("\xFF\n")
                                                << QByteArray("Times") << true << true;
    QTest::newRow("at the limit, stray 0xFF lines") << limit << QByteArray("\xFF\n")
                                                    << QByteArray("Times") << true << true;
}

void TestIniValues::fileSizeLimit()
{
    QFETCH(qsizetype, size);
    QFETCH(QByteArray, filler);
    QFETCH(QByteArray, newName);
    QFETCH(bool, readable);
    QFETCH(bool, writable);

    const fs::path file = pathOf("vorure.ini");
    const QByteArray original = SettingsFileOfSize(size, filler);
    QCOMPARE(original.size(), size);
    QVERIFY(WriteFile(file, original));

    QCOMPARE(ReadIniValue(file, "FONT", "NAME"), std::string(readable ? "Arial" : ""));
    const std::error_code error = WriteIniValue(file, "FONT", "NAME", ToStd(newName));
    if (writable) {
        QCOMPARE(error, std::error_code());
        QCOMPARE(ToBytes(ReadIniValue(file, "FONT", "NAME")), newName);
        QByteArray expected = original;
        QVERIFY(ReadFile(file) == expected.replace("NAME=Arial", "NAME=" + newName));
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
