#include "settings/initext.h"

#include "encodedtext.h"
#include "testfiles.h"

#include <QtTest>

Q_DECLARE_METATYPE(TextEncoding)

class TestIniText : public QObject
{
    Q_OBJECT

private slots:
    void readsValue_data();
    void readsValue();
    void writesValue_data();
    void writesValue();
    void writtenValueReadsBackUnchanged_data();
    void writtenValueReadsBackUnchanged();
    void refusesWhatCannotBeStored_data();
    void refusesWhatCannotBeStored();
    void readsEveryEncoding_data();
    void readsEveryEncoding();
    void changesOnlyTheLinesItWrites_data();
    void changesOnlyTheLinesItWrites();
    void writesNewLinesInTheFilesEncoding_data();
    void writesNewLinesInTheFilesEncoding();
};

void TestIniText::readsValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QByteArray("[FONT]\nNAME=Arial\nSize=9\n") << QByteArray("FONT")
                           << QByteArray("Size") << true << QByteArray("9");
    QTest::newRow("section and key in other case")
            << QByteArray("[font]\nname=Arial\n") << QByteArray("FONT") << QByteArray("NAME")
            << true << QByteArray("Arial");
    QTest::newRow("asked in other case") << QByteArray("[FONT]\nSize=9\n") << QByteArray("Font")
                                         << QByteArray("SIZE") << true << QByteArray("9");
    QTest::newRow("blanks around header, key and value")
            << QByteArray("[ font ]\n  Size = 9 \n") << QByteArray("FONT") << QByteArray("Size")
            << true << QByteArray("9");
    QTest::newRow("tabs as blanks") << QByteArray("\t[FONT]\t\n\tSize\t=\t9\t\n")
                                    << QByteArray("FONT") << QByteArray("Size") << true
                                    << QByteArray("9");
    QTest::newRow("blanks inside value kept")
            << QByteArray("[FONT]\nNAME= MS  Gothic \n") << QByteArray("FONT")
            << QByteArray("NAME") << true << QByteArray("MS  Gothic");
    QTest::newRow("double quotes removed, blanks inside kept")
            << QByteArray("[FONT]\nNAME= \"  MS Gothic \" \n") << QByteArray("FONT")
            << QByteArray("NAME") << true << QByteArray("  MS Gothic ");
    QTest::newRow("single quotes removed") << QByteArray("[FONT]\nNAME='Arial'\n")
                                           << QByteArray("FONT") << QByteArray("NAME") << true
                                           << QByteArray("Arial");
    QTest::newRow("unmatched quotes kept") << QByteArray("[FONT]\nNAME=\"Arial'\n")
                                           << QByteArray("FONT") << QByteArray("NAME") << true
                                           << QByteArray("\"Arial'");
    QTest::newRow("only one pair of quotes removed")
            << QByteArray("[FONT]\nNAME=\"\"Arial\"\"\n") << QByteArray("FONT")
            << QByteArray("NAME") << true << QByteArray("\"Arial\"");
    QTest::newRow("lone quote kept") << QByteArray("[FONT]\nNAME=\"\n") << QByteArray("FONT")
                                     << QByteArray("NAME") << true << QByteArray("\"");
    QTest::newRow("equals sign inside value") << QByteArray("[FONT]\nNAME=a=b\n")
                                              << QByteArray("FONT") << QByteArray("NAME") << true
                                              << QByteArray("a=b");
    QTest::newRow("empty value is found") << QByteArray("[FONT]\nNAME=\nSize=9\n")
                                          << QByteArray("FONT") << QByteArray("NAME") << true
                                          << QByteArray();
    QTest::newRow("CRLF") << QByteArray("[FONT]\r\nNAME=Arial\r\nSize=9\r\n")
                          << QByteArray("FONT") << QByteArray("NAME") << true
                          << QByteArray("Arial");
    QTest::newRow("lone CR") << QByteArray("[FONT]\rNAME=Arial\rSize=9") << QByteArray("FONT")
                             << QByteArray("Size") << true << QByteArray("9");
    QTest::newRow("byte order mark before header")
            << QByteArray("\xEF\xBB\xBF[FONT]\nNAME=Arial\n") << QByteArray("FONT")
            << QByteArray("NAME") << true << QByteArray("Arial");
    QTest::newRow("Japanese value") << QByteArray("[FONT]\nNAME=ＭＳ Ｐゴシック\n")
                                    << QByteArray("FONT") << QByteArray("NAME") << true
                                    << QByteArray("ＭＳ Ｐゴシック");
    QTest::newRow("semicolon comment skipped")
            << QByteArray("[FONT]\n;NAME=Old\nNAME=New\n") << QByteArray("FONT")
            << QByteArray("NAME") << true << QByteArray("New");
    QTest::newRow("hash comment after blanks skipped")
            << QByteArray("[FONT]\n  # NAME=Old\nNAME=New\n") << QByteArray("FONT")
            << QByteArray("NAME") << true << QByteArray("New");
    QTest::newRow("commented-out key only") << QByteArray("[FONT]\n; NAME=Old\n")
                                            << QByteArray("FONT") << QByteArray("NAME") << false
                                            << QByteArray();
    QTest::newRow("first key wins") << QByteArray("[FONT]\nNAME=First\nNAME=Second\n")
                                    << QByteArray("FONT") << QByteArray("NAME") << true
                                    << QByteArray("First");
    QTest::newRow("first section wins") << QByteArray("[FONT]\nNAME=First\n[FONT]\nNAME=Second\n")
                                        << QByteArray("FONT") << QByteArray("NAME") << true
                                        << QByteArray("First");
    QTest::newRow("later duplicate section not searched")
            << QByteArray("[FONT]\nSize=9\n[FONT]\nNAME=Second\n") << QByteArray("FONT")
            << QByteArray("NAME") << false << QByteArray();
    QTest::newRow("key of another section") << QByteArray("[OTHER]\nNAME=Other\n[FONT]\nSize=9\n")
                                            << QByteArray("FONT") << QByteArray("NAME") << false
                                            << QByteArray();
    QTest::newRow("section ends at next header")
            << QByteArray("[FONT]\nSize=9\n[OTHER]\nNAME=Other\n") << QByteArray("FONT")
            << QByteArray("NAME") << false << QByteArray();
    QTest::newRow("key outside any section ignored")
            << QByteArray("NAME=Loose\n[FONT]\nSize=9\n") << QByteArray("FONT")
            << QByteArray("NAME") << false << QByteArray();
    QTest::newRow("longer key is another key") << QByteArray("[FONT]\nNAMES=No\nNAME=Yes\n")
                                               << QByteArray("FONT") << QByteArray("NAME") << true
                                               << QByteArray("Yes");
    QTest::newRow("unclosed header is no header")
            << QByteArray("[FONT\nNAME=Arial\n") << QByteArray("FONT") << QByteArray("NAME")
            << false << QByteArray();
    QTest::newRow("missing section") << QByteArray("[OTHER]\nX=1\n") << QByteArray("FONT")
                                     << QByteArray("NAME") << false << QByteArray();
    QTest::newRow("empty text") << QByteArray() << QByteArray("FONT") << QByteArray("NAME")
                                << false << QByteArray();
}

void TestIniText::readsValue()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(bool, found);
    QFETCH(QByteArray, expected);

    const IniText ini(ToStd(text));
    const std::optional<std::string> value = ini.value(ToStd(section), ToStd(key));
    QCOMPARE(value.has_value(), found);
    if (value)
        QCOMPARE(ToBytes(*value), expected);
}

void TestIniText::writesValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty text gets section and key")
            << QByteArray() << QByteArray("NAME") << QByteArray("Arial")
            << QByteArray("[FONT]\nNAME=Arial\n");
    QTest::newRow("replace in place, all else untouched")
            << QByteArray("; mine\n[FONT]\nNAME=Old\n  Size = 9\n\n[OTHER]\nNAME=Keep\n")
            << QByteArray("NAME") << QByteArray("New")
            << QByteArray("; mine\n[FONT]\nNAME=New\n  Size = 9\n\n[OTHER]\nNAME=Keep\n");
    QTest::newRow("replace keeps key spelling and layout before value")
            << QByteArray("[font]\n  name = Old  \n") << QByteArray("NAME") << QByteArray("New")
            << QByteArray("[font]\n  name = New\n");
    QTest::newRow("replace only the first of duplicate keys")
            << QByteArray("[FONT]\nNAME=A\nNAME=B\n") << QByteArray("NAME") << QByteArray("C")
            << QByteArray("[FONT]\nNAME=C\nNAME=B\n");
    QTest::newRow("replace value that was empty")
            << QByteArray("[FONT]\nNAME=\nSize=9\n") << QByteArray("NAME") << QByteArray("Arial")
            << QByteArray("[FONT]\nNAME=Arial\nSize=9\n");
    QTest::newRow("replace with empty value") << QByteArray("[FONT]\nNAME=Arial\n")
                                              << QByteArray("NAME") << QByteArray()
                                              << QByteArray("[FONT]\nNAME=\n");
    QTest::newRow("append at section end, before the blank line and next section")
            << QByteArray("[FONT]\nNAME=A\n\n[OTHER]\nX=1\n") << QByteArray("Size")
            << QByteArray("9") << QByteArray("[FONT]\nNAME=A\nSize=9\n\n[OTHER]\nX=1\n");
    QTest::newRow("append to empty section") << QByteArray("[FONT]\n[OTHER]\nX=1\n")
                                             << QByteArray("Size") << QByteArray("9")
                                             << QByteArray("[FONT]\nSize=9\n[OTHER]\nX=1\n");
    QTest::newRow("append after the section's closing comment")
            << QByteArray("[FONT]\nNAME=A\n; end of font\n\n[OTHER]\n") << QByteArray("Size")
            << QByteArray("9") << QByteArray("[FONT]\nNAME=A\n; end of font\nSize=9\n\n[OTHER]\n");
    QTest::newRow("trailing blank lines stay after appended key")
            << QByteArray("[FONT]\nNAME=A\n\n\n") << QByteArray("Size") << QByteArray("9")
            << QByteArray("[FONT]\nNAME=A\nSize=9\n\n\n");
    QTest::newRow("append to first of duplicate sections")
            << QByteArray("[FONT]\nSize=9\n[FONT]\nNAME=Second\n") << QByteArray("NAME")
            << QByteArray("First")
            << QByteArray("[FONT]\nSize=9\nNAME=First\n[FONT]\nNAME=Second\n");
    QTest::newRow("key outside any section untouched")
            << QByteArray("NAME=Loose\n[FONT]\n") << QByteArray("NAME") << QByteArray("A")
            << QByteArray("NAME=Loose\n[FONT]\nNAME=A\n");
    QTest::newRow("new section at end") << QByteArray("[OTHER]\nX=1\n") << QByteArray("NAME")
                                        << QByteArray("A")
                                        << QByteArray("[OTHER]\nX=1\n[FONT]\nNAME=A\n");
    QTest::newRow("new section after comment at end of file")
            << QByteArray("[OTHER]\nX=1\n; last words\n") << QByteArray("NAME") << QByteArray("A")
            << QByteArray("[OTHER]\nX=1\n; last words\n[FONT]\nNAME=A\n");
    QTest::newRow("new section, no final newline") << QByteArray("[OTHER]\nX=1")
                                                   << QByteArray("NAME") << QByteArray("A")
                                                   << QByteArray("[OTHER]\nX=1\n[FONT]\nNAME=A\n");
    QTest::newRow("append to section, no final newline")
            << QByteArray("[FONT]\nNAME=A") << QByteArray("Size") << QByteArray("9")
            << QByteArray("[FONT]\nNAME=A\nSize=9\n");
    QTest::newRow("replace on last line, no final newline")
            << QByteArray("[FONT]\nNAME=A") << QByteArray("NAME") << QByteArray("B")
            << QByteArray("[FONT]\nNAME=B");
    QTest::newRow("CRLF replace") << QByteArray("[FONT]\r\nNAME=A\r\nSize=9\r\n")
                                  << QByteArray("NAME") << QByteArray("B")
                                  << QByteArray("[FONT]\r\nNAME=B\r\nSize=9\r\n");
    QTest::newRow("CRLF append to section") << QByteArray("[FONT]\r\nNAME=A\r\n\r\n[OTHER]\r\n")
                                            << QByteArray("Size") << QByteArray("9")
                                            << QByteArray("[FONT]\r\nNAME=A\r\nSize=9\r\n\r\n[OTHER]\r\n");
    QTest::newRow("CRLF new section, no final newline")
            << QByteArray("[OTHER]\r\nX=1") << QByteArray("NAME") << QByteArray("A")
            << QByteArray("[OTHER]\r\nX=1\r\n[FONT]\r\nNAME=A\r\n");
    QTest::newRow("lone CR append") << QByteArray("[FONT]\rNAME=A\r") << QByteArray("Size")
                                    << QByteArray("9") << QByteArray("[FONT]\rNAME=A\rSize=9\r");
    QTest::newRow("byte order mark kept")
            << QByteArray("\xEF\xBB\xBF[FONT]\nNAME=A\n") << QByteArray("NAME") << QByteArray("B")
            << QByteArray("\xEF\xBB\xBF[FONT]\nNAME=B\n");
    QTest::newRow("value that reads the same keeps its line")
            << QByteArray("[FONT]\nNAME = \"Arial\"  \nSize=9\n") << QByteArray("NAME")
            << QByteArray("Arial") << QByteArray("[FONT]\nNAME = \"Arial\"  \nSize=9\n");
    QTest::newRow("value with leading blanks quoted")
            << QByteArray() << QByteArray("NAME") << QByteArray("  Arial")
            << QByteArray("[FONT]\nNAME=\"  Arial\"\n");
    QTest::newRow("value in matching quotes quoted again")
            << QByteArray("[FONT]\nNAME=A\n") << QByteArray("NAME") << QByteArray("'Arial'")
            << QByteArray("[FONT]\nNAME=\"'Arial'\"\n");
    QTest::newRow("quote inside value left alone")
            << QByteArray() << QByteArray("NAME") << QByteArray("Ari\"al")
            << QByteArray("[FONT]\nNAME=Ari\"al\n");
}

void TestIniText::writesValue()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);

    IniText ini(ToStd(text));
    QVERIFY(ini.setValue("FONT", ToStd(key), ToStd(value)));
    QCOMPARE(ToBytes(ini.bytes()), expected);
}

void TestIniText::writtenValueReadsBackUnchanged_data()
{
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("plain") << QByteArray("Arial");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("Japanese with inner blank") << QByteArray("ＭＳ Ｐゴシック");
    QTest::newRow("leading and trailing blanks") << QByteArray("  Arial \t");
    QTest::newRow("only blanks") << QByteArray("   ");
    QTest::newRow("double-quoted") << QByteArray("\"Arial\"");
    QTest::newRow("single-quoted") << QByteArray("'Arial'");
    QTest::newRow("two quotes") << QByteArray("\"\"");
    QTest::newRow("lone quote") << QByteArray("'");
    QTest::newRow("quoted with blanks") << QByteArray(" \"a\" ");
    QTest::newRow("comment and section characters") << QByteArray("; [FONT] # a=b");
}

void TestIniText::writtenValueReadsBackUnchanged()
{
    QFETCH(QByteArray, value);

    for (const std::string &start : {std::string(), std::string("[FONT]\nNAME=Old\n")}) {
        IniText ini(start);
        QVERIFY(ini.setValue("FONT", "NAME", ToStd(value)));
        const std::optional<std::string> readBack = ini.value("FONT", "NAME");
        QVERIFY2(readBack.has_value(), ini.bytes().c_str());
        QCOMPARE(ToBytes(*readBack), value);
    }
}

void TestIniText::refusesWhatCannotBeStored_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("LF in value") << QByteArray("FONT") << QByteArray("NAME") << QByteArray("a\nb");
    QTest::newRow("CR in value") << QByteArray("FONT") << QByteArray("NAME") << QByteArray("a\rb");
    QTest::newRow("empty key") << QByteArray("FONT") << QByteArray() << QByteArray("x");
    QTest::newRow("empty section") << QByteArray() << QByteArray("NAME") << QByteArray("x");
    QTest::newRow("equals in key") << QByteArray("FONT") << QByteArray("NA=ME") << QByteArray("x");
    QTest::newRow("bracket in section") << QByteArray("FO]NT") << QByteArray("NAME")
                                        << QByteArray("x");
    QTest::newRow("newline in section") << QByteArray("FONT\n") << QByteArray("NAME")
                                        << QByteArray("x");
    QTest::newRow("key looks like comment") << QByteArray("FONT") << QByteArray(";NAME")
                                            << QByteArray("x");
    QTest::newRow("key looks like section") << QByteArray("FONT") << QByteArray("[NAME")
                                            << QByteArray("x");
    QTest::newRow("key with surrounding blank") << QByteArray("FONT") << QByteArray("NAME ")
                                                << QByteArray("x");
}

void TestIniText::refusesWhatCannotBeStored()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);

    QVERIFY(!IniText::isValidName(ToStd(section)) || !IniText::isValidName(ToStd(key))
            || !IniText::isValidValue(ToStd(value)));
    const std::string original = "[FONT]\nNAME=Old\n";
    IniText ini(original);
    QVERIFY(!ini.setValue(ToStd(section), ToStd(key), ToStd(value)));
    QCOMPARE(ini.bytes(), original);
}

void TestIniText::readsEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("name");

    const QString text = QStringLiteral("; 設定\r\n[FONT]\r\nNAME=ＭＳ 明朝\r\nSize=9\r\n");
    QTest::newRow("UTF-8") << text.toUtf8() << QByteArray("ＭＳ 明朝");
    QTest::newRow("UTF-8 with byte order mark")
            << Utf8ByteOrderMark.data() + text.toUtf8() << QByteArray("ＭＳ 明朝");
    QTest::newRow("Shift_JIS")
            << QByteArray("; \x90\xDD\x92\xE8\r\n[FONT]\r\nNAME=\x82\x6C\x82\x72 \x96\xBE\x92\xA9\r\n")
            << QByteArray("ＭＳ 明朝");
    QTest::newRow("UTF-16LE") << Utf16(text, QSysInfo::LittleEndian) << QByteArray("ＭＳ 明朝");
    QTest::newRow("UTF-16BE") << Utf16(text, QSysInfo::BigEndian) << QByteArray("ＭＳ 明朝");
    QTest::newRow("UTF-16LE, lone CR, no final line break")
            << Utf16(QStringLiteral("[FONT]\rNAME=明朝"), QSysInfo::LittleEndian)
            << QByteArray("明朝");
    // Not a BOM of UTF-16: a file of the 8-bit kinds whose first line is no text.
    QTest::newRow("UTF-16LE without byte order mark")
            << Utf16(text, QSysInfo::LittleEndian).mid(2) << QByteArray();
}

void TestIniText::readsEveryEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, name);

    const IniText ini(ToStd(bytes));
    QCOMPARE(ToBytes(ini.value("FONT", "NAME").value_or(std::string())), name);
    QCOMPARE(ini.bytes(), ToStd(bytes));
}

void TestIniText::changesOnlyTheLinesItWrites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray nameCp932("\x82\x6C\x82\x72 \x96\xBE\x92\xA9"); // ＭＳ 明朝
    QTest::newRow("Latin-1 comment in a UTF-8 file")
            << "[FONT]\n" + LatinComment + "\nNAME=ＭＳ 明朝\nSize=9\n" << QByteArray("Size")
            << QByteArray("10") << "[FONT]\n" + LatinComment + "\nNAME=ＭＳ 明朝\nSize=10\n";
    QTest::newRow("Latin-1 comment in a Shift_JIS file, Japanese value")
            << "[FONT]\r\n" + LatinComment + "\r\nNAME=" + nameCp932 + "\r\nSize=9\r\n"
            << QByteArray("NAME") << QByteArray("ＭＳ Ｐゴシック")
            << "[FONT]\r\n" + LatinComment + "\r\nNAME=" + MsPGothicCp932 + "\r\nSize=9\r\n";
    QTest::newRow("Shift_JIS file, new key in Shift_JIS")
            << QByteArray("; \x90\xDD\x92\xE8\n[FONT]\nSize=9\n") << QByteArray("NAME")
            << QByteArray("ＭＳ 明朝") << "; \x90\xDD\x92\xE8\n[FONT]\nSize=9\nNAME=" + nameCp932 + "\n";
    QTest::newRow("Shift_JIS file, a character Shift_JIS lacks goes in UTF-8")
            << "; \x90\xDD\x92\xE8\n[FONT]\nNAME=" + nameCp932 + "\n" << QByteArray("NAME")
            << QByteArray("한글") << QByteArray("; \x90\xDD\x92\xE8\n[FONT]\nNAME=한글\n");
    QTest::newRow("a Shift_JIS line in a UTF-8 file keeps its bytes when its value stays")
            << "; 設定\n[FONT]\nNAME=" + nameCp932 + "\n" << QByteArray("NAME")
            << QByteArray("ＭＳ 明朝") << "; 設定\n[FONT]\nNAME=" + nameCp932 + "\n";
    QTest::newRow("undecodable byte in the last line, key appended")
            << QByteArray("[FONT]\nNAME=A\n;\xFF") << QByteArray("Size") << QByteArray("9")
            << QByteArray("[FONT]\nNAME=A\n;\xFF\nSize=9\n");
    const auto le = QSysInfo::LittleEndian;
    const auto be = QSysInfo::BigEndian;
    QTest::newRow("UTF-16LE, value replaced")
            << Utf16(QStringLiteral("[FONT]\r\nNAME=ＭＳ 明朝\r\nSize=9\r\n"), le)
            << QByteArray("Size") << QByteArray("10.5")
            << Utf16(QStringLiteral("[FONT]\r\nNAME=ＭＳ 明朝\r\nSize=10.5\r\n"), le);
    QTest::newRow("UTF-16BE, key added")
            << Utf16(QStringLiteral("[FONT]\r\nSize=9\r\n\r\n[X]\r\n"), be) << QByteArray("NAME")
            << QByteArray("明朝")
            << Utf16(QStringLiteral("[FONT]\r\nSize=9\r\nNAME=明朝\r\n\r\n[X]\r\n"), be);
    QTest::newRow("UTF-16LE, section added after a last line without line break")
            << Utf16(QStringLiteral("; メモ"), le) << QByteArray("NAME") << QByteArray("Arial")
            << Utf16(QStringLiteral("; メモ\n[FONT]\nNAME=Arial\n"), le);
    QTest::newRow("UTF-16LE, lone surrogate elsewhere kept")
            << Utf16(QStringLiteral("[FONT]\nNAME=A\n; ") + QChar(0xD800) + QStringLiteral("\n"), le)
            << QByteArray("NAME") << QByteArray("B")
            << Utf16(QStringLiteral("[FONT]\nNAME=B\n; ") + QChar(0xD800) + QStringLiteral("\n"), le);
    QTest::newRow("UTF-16LE, odd last byte: that line is written anew")
            << Utf16(QStringLiteral("[FONT]\nNAME=A"), le) + 'x' << QByteArray("Size")
            << QByteArray("9")
            << Utf16(QStringLiteral("[FONT]\nNAME=A\uFFFD\nSize=9\n"), le);
    QTest::newRow("UTF-16LE, only the byte order mark")
            << Utf16(QString(), le) << QByteArray("NAME") << QByteArray("Arial")
            << Utf16(QStringLiteral("[FONT]\nNAME=Arial\n"), le);
}

void TestIniText::changesOnlyTheLinesItWrites()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);

    IniText ini(ToStd(bytes));
    QVERIFY(ini.setValue("FONT", ToStd(key), ToStd(value)));
    QCOMPARE(ToBytes(ini.bytes()), expected);
    QCOMPARE(ToBytes(ini.value("FONT", ToStd(key)).value_or("(missing)")), value);
    // What was written reads back the same from the bytes alone.
    const IniText again(ini.bytes());
    QCOMPARE(ToBytes(again.value("FONT", ToStd(key)).value_or("(missing)")), value);
    QCOMPARE(again.text(), ini.text());
}

void TestIniText::writesNewLinesInTheFilesEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");

    QTest::newRow("empty") << QByteArray() << TextEncoding::Utf8;
    QTest::newRow("ASCII") << QByteArray("[FONT]\nNAME=Arial\n") << TextEncoding::Utf8;
    QTest::newRow("UTF-8") << QByteArray("[FONT]\nNAME=明朝\n") << TextEncoding::Utf8;
    QTest::newRow("Shift_JIS") << QByteArray("[FONT]\nNAME=\x96\xBE\x92\xA9\n")
                               << TextEncoding::ShiftJis;
    QTest::newRow("UTF-8 with a stray Latin-1 line") << "; 設定\n" + LatinComment + "\n"
                                                     << TextEncoding::Utf8;
    QTest::newRow("more Shift_JIS lines than UTF-8")
            << QByteArray("; \x90\xDD\x92\xE8\nNAME=\x96\xBE\x92\xA9\n; 設定\n")
            << TextEncoding::ShiftJis;
    QTest::newRow("Shift_JIS lines after a UTF-8 byte order mark")
            << QByteArray("\xEF\xBB\xBFNAME=\x96\xBE\x92\xA9\n") << TextEncoding::Utf8;
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE") << TextEncoding::Utf16LittleEndian;
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF") << TextEncoding::Utf16BigEndian;
}

void TestIniText::writesNewLinesInTheFilesEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);

    QCOMPARE(IniText(ToStd(bytes)).encoding(), encoding);
}

QTEST_GUILESS_MAIN(TestIniText)
#include "tst_initext.moc"
