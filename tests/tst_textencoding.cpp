// Which bytes are UTF-8, how the bytes of a settings file become text, and where UTF-8 text may be
// cut.

#include "settings/textencoding.h"

#include "encodedtext.h"
#include "testfiles.h"

#include <QtTest>

class TestTextEncoding : public QObject
{
    Q_OBJECT

private slots:
    void recognisesUtf8_data();
    void recognisesUtf8();
    void decodesSettingsBytes_data();
    void decodesSettingsBytes();
    void cutsOnCharacterBoundary_data();
    void cutsOnCharacterBoundary();
};

void TestTextEncoding::recognisesUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII") << QByteArray("[FONT]\nNAME=Arial\n") << true;
    QTest::newRow("Japanese") << QByteArray("ＭＳ Ｐゴシック") << true;
    QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[FONT]") << true;
    QTest::newRow("CP932 text") << QByteArray("\x82\x6C\x82\x72\x20\x82\x6F") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("truncated at end") << QByteArray("abc\xE3\x82") << false;
    QTest::newRow("stray continuation") << QByteArray("a\x80z") << false;
}

void TestTextEncoding::recognisesUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(IsValidUtf8(ToStd(bytes)), valid);
}

void TestTextEncoding::decodesSettingsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("UTF-8 as it is") << QByteArray("NAME=ＭＳ Ｐゴシック\r\n")
                                    << QByteArray("NAME=ＭＳ Ｐゴシック\r\n");
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBFNAME=x")
                                             << QByteArray("NAME=x");
    QTest::newRow("Shift_JIS") << "; \x90\xDD\x92\xE8\r\nNAME=" + MsPGothicCp932 + "\r\n"
                               << QByteArray("; 設定\r\nNAME=ＭＳ Ｐゴシック\r\n");
    QTest::newRow("CP932 half-width katakana") << QByteArray("\xB1\xB2")
                                               << QByteArray("ｱｲ");
    QTest::newRow("truncated double-byte character at end")
            << QByteArray("NAME=\x82\x6C\x82") << QByteArray("NAME=Ｍ\xEF\xBF\xBD");
    QTest::newRow("invalid trail byte") << QByteArray("a\x81\x0A" "b")
                                        << QByteArray("a\xEF\xBF\xBD\nb");
    QTest::newRow("UTF-8 with one stray Latin-1 line keeps its Japanese")
            << QByteArray("; caf\xE9\nNAME=ＭＳ 明朝\n")
            << QByteArray("; caf\xEF\xBF\xBD\nNAME=ＭＳ 明朝\n");
    QTest::newRow("byte order mark dropped before a stray byte")
            << QByteArray("\xEF\xBB\xBF[FONT]\r\n; \xFF\r\nNAME=明朝\r\n")
            << QByteArray("[FONT]\r\n; \xEF\xBF\xBD\r\nNAME=明朝\r\n");
    QTest::newRow("UTF-16LE") << Utf16(QStringLiteral("[FONT]\r\nNAME=ＭＳ 明朝\r\n"),
                                       QSysInfo::LittleEndian)
                              << QByteArray("[FONT]\r\nNAME=ＭＳ 明朝\r\n");
    QTest::newRow("UTF-16BE, a character beyond the BMP")
            << Utf16(QStringLiteral("NAME=\U0001F600\n"), QSysInfo::BigEndian)
            << QByteArray("NAME=\xF0\x9F\x98\x80\n");
    QTest::newRow("UTF-16LE, lone surrogate and odd last byte")
            << Utf16(QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("\nb"),
                     QSysInfo::LittleEndian) + 'x'
            << QByteArray("a\xEF\xBF\xBD\nb\xEF\xBF\xBD");
    // The Latin-1 line alone is read as Shift_JIS, which makes "\xE8m" a kanji.
    QTest::newRow("Latin-1 line between UTF-8 lines")
            << "NAME=明朝\n" + LatinComment + "\nSize=9\n"
            << QByteArray("NAME=明朝\n; caf\xEF\xBF\xBD cr\xE9\x91\xAA" "e se\xEE\x83\xAB" "r\nSize=9\n");
}

void TestTextEncoding::decodesSettingsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);

    const std::string decoded = DecodeSettingsBytes(ToStd(bytes));
    QCOMPARE(ToBytes(decoded), expected);
    QVERIFY(IsValidUtf8(decoded));
}

void TestTextEncoding::cutsOnCharacterBoundary_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("shorter than limit") << QByteArray("abc") << 5 << QByteArray("abc");
    QTest::newRow("exactly the limit") << QByteArray("abcde") << 5 << QByteArray("abcde");
    QTest::newRow("ASCII cut") << QByteArray("abcdef") << 5 << QByteArray("abcde");
    QTest::newRow("limit after whole three-byte char")
            << QByteArray("abあc") << 5 << QByteArray("abあ");
    QTest::newRow("limit inside three-byte char, after first byte")
            << QByteArray("abcdあ") << 5 << QByteArray("abcd");
    QTest::newRow("limit inside three-byte char, after second byte")
            << QByteArray("abcあ") << 5 << QByteArray("abc");
    QTest::newRow("limit inside four-byte char") << QByteArray("a\xF0\x9F\x98\x80") << 4
                                                 << QByteArray("a");
    QTest::newRow("limit inside two-byte char") << QByteArray("abcd\xC3\xA9") << 5
                                                << QByteArray("abcd");
    QTest::newRow("limit zero") << QByteArray("あ") << 0 << QByteArray();
    QTest::newRow("limit inside first char") << QByteArray("あい") << 2 << QByteArray();
}

void TestTextEncoding::cutsOnCharacterBoundary()
{
    QFETCH(QByteArray, text);
    QFETCH(int, maxBytes);
    QFETCH(QByteArray, expected);

    const std::string input = ToStd(text);
    QCOMPARE(ToBytes(std::string(Utf8Prefix(input, static_cast<std::size_t>(maxBytes)))),
             expected);
}

QTEST_GUILESS_MAIN(TestTextEncoding)
#include "tst_textencoding.moc"
