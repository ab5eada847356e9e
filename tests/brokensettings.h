#pragma once

// Settings files as hand edits, other programs and damage leave them, each with the look it must
// give: the stored value where it can be read, the designed one where it cannot. ReadAppearance
// and both windows go through the same files, so that none of them can drift from the others.

#include "settings/appearance.h"
#include "settings/settingkeys.h"

#include <QByteArray>
#include <QMetaType>
#include <QRandomGenerator>
#include <QtTest>

#include <optional>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(Appearance)

inline char *toString(const Appearance &look)
{
    return QTest::toString(QStringLiteral("%1, %2 pt%3%4, back %5, fore %6")
                                   .arg(QString::fromStdString(look.font.name))
                                   .arg(look.font.size)
                                   .arg(look.font.bold ? QStringLiteral(", bold") : QString())
                                   .arg(look.font.italic ? QStringLiteral(", italic") : QString())
                                   .arg(look.backColor)
                                   .arg(look.foreColor));
}

struct SettingsFileCase
{
    const char *row;
    std::optional<QByteArray> contents; // nothing: there is no settings file at all
    Appearance look;
};

namespace brokensettings_detail {

inline QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

inline QByteArray FontFile(const QByteArray &keys)
{
    return "; written by hand\n[FONT]\n" + keys + "\n";
}

// Built from the constants rather than DesignedAppearance(), which is under test.
inline Appearance Designed()
{
    return Appearance{.font = {.name = std::string(DesignedSetting::FontName),
                               .size = DesignedSetting::FontSize,
                               .bold = DesignedSetting::Bold,
                               .italic = DesignedSetting::Italic},
                      .backColor = DesignedSetting::BackColor,
                      .foreColor = DesignedSetting::ForeColor};
}

} // namespace brokensettings_detail

inline std::vector<SettingsFileCase> BrokenSettingsFiles()
{
    using namespace brokensettings_detail;
    const Appearance designed = Designed();
    const auto withName = [&](const std::string &name) {
        Appearance look = designed;
        look.font.name = name;
        return look;
    };
    const auto withSize = [&](double size) {
        Appearance look = designed;
        look.font.size = size;
        return look;
    };
    const auto sized = [&](const char *row, const QByteArray &sizeText, double size) {
        return SettingsFileCase{row, FontFile("Size=" + sizeText), withSize(size)};
    };
    const QByteArray goodKeys("NAME=IPAMincho\nSize=12\nBold=False\nItalic=True\n"
                              "BKCOLOR=255\nFTCOLOR=16776960");
    const Appearance goodLook{.font = {.name = "IPAMincho", .size = 12, .bold = false,
                                       .italic = true},
                              .backColor = 255,
                              .foreColor = 0x00FFFF00};
    Appearance arial12 = withName("Arial");
    arial12.font.size = 12.0;

    std::vector<SettingsFileCase> cases = {
        // Files that read in full, as the baseline for the broken ones.
        {"all keys good",
         QByteArray("[FONT]\nNAME=Arial\nSize=10,5\nBold=False\nItalic=true\n"
                    "BKCOLOR=&HFF&\nFTCOLOR=0\n"),
         {.font = {.name = "Arial", .size = 10.5, .bold = false, .italic = true},
          .backColor = 255,
          .foreColor = 0}},
        {"lower-case keys, old hex colours",
         QByteArray("[font]\nname=Arial\nsize=12\nbold=false\nitalic=TRUE\n"
                    "bkcolor=&H80000005&\nftcolor=&H80000008\n"),
         {.font = {.name = "Arial", .size = 12.0, .bold = false, .italic = true},
          .backColor = qint32(0x80000005u),
          .foreColor = qint32(0x80000008u)}},

        // Nothing there to read.
        {"no settings file", std::nullopt, designed},
        {"empty file", QByteArray(), designed},
        {"no keys", QByteArray("[FONT]\n"), designed},
        {"empty values",
         QByteArray("[FONT]\nNAME=\nSize=\nBold=\nItalic=\nBKCOLOR=\nFTCOLOR=\n"), designed},
        {"keys in another section only", "[OTHER]\n" + goodKeys + '\n', designed},
        {"keys in a section of another name, some only",
         QByteArray("[COLOR]\nBKCOLOR=255\nSize=40\n"), designed},
        {"good keys in a second FONT section are not read",
         FontFile("Size=11") + "[FONT]\n" + goodKeys + '\n', withSize(11.0)},

        // Rubbish and far too much.
        {"random bytes", RandomBytes(4096, 20190501), designed},
        {"random bytes after a good header", "[FONT]\n" + RandomBytes(4096, 20190430), designed},
        {"binary", QByteArray("\x00\xff\xfe[FONT\x01\nSize=\x80\x81\n", 16), designed},
        {"24 MB, good keys first", FontFile(goodKeys) + QByteArray(24 * 1024 * 1024, ';'),
         designed},
        {"600 KB comment line before good keys",
         "; " + QByteArray(600 * 1024, 'x') + '\n' + FontFile(goodKeys), goodLook},
        {"600 KB name, cut to whole characters",
         FontFile("NAME=" + QByteArray("明").repeated(200 * 1024)),
         withName(QByteArray("明").repeated(84).toStdString())},

        // Sizes.
        sized("size 0", "0", designed.font.size),
        sized("size negative", "-9", designed.font.size),
        sized("size NaN", "NaN", designed.font.size),
        sized("size infinite", "inf", designed.font.size),
        sized("size 1e300", "1e300", designed.font.size),
        sized("size 4096", "4096", designed.font.size),
        sized("size just past the largest", "1638.0001", designed.font.size),
        sized("size that would fill hundreds of megabytes", "2048", designed.font.size),
        sized("size just below the smallest", "0.9999", designed.font.size),
        sized("size with unit", "9pt", designed.font.size),
        sized("size in full-width digits", "１２", designed.font.size),
        sized("size of 400 digits", QByteArray(400, '9'), designed.font.size),
        sized("size with comma", "10,5", 10.5),
        sized("size smallest", "1", 1.0),
        sized("size largest", "1638", 1638.0),

        // Values that do not convert or are out of range, alone or beside good ones.
        {"unconvertible",
         QByteArray("[FONT]\nSize=big\nBold=yes\nItalic=2\nBKCOLOR=blue\nFTCOLOR=&HXYZ&\n"),
         designed},
        {"flags and colours not understood",
         FontFile("Bold=1\nItalic=yes\nBKCOLOR=red\nFTCOLOR=0x0000FF"), designed},
        {"bad values beside good ones",
         QByteArray("[FONT]\nNAME=Arial\nSize=huge\nBold=yes\nItalic=True\n"
                    "BKCOLOR=&HZZ&\nFTCOLOR=255\n"),
         {.font = {.name = "Arial", .size = designed.font.size, .bold = designed.font.bold,
                   .italic = true},
          .backColor = designed.backColor,
          .foreColor = 255}},
        {"out of range",
         QByteArray("[FONT]\nSize=-3\nBKCOLOR=99999999999\nFTCOLOR=-2147483649\n"), designed},
        {"empty name, out-of-range numbers",
         QByteArray("[FONT]\nNAME=\nSize=0\nBold=\nBKCOLOR=4294967296\nFTCOLOR=&H1FFFFFFFF&\n"),
         designed},
        {"colours out of range", FontFile("BKCOLOR=4294967296\nFTCOLOR=-2147483649"), designed},
        {"colours over 32 bits in hexadecimal",
         FontFile("BKCOLOR=&H1FFFFFFFF&\nFTCOLOR=&H100000000"), designed},
        {"system colours that do not exist",
         FontFile("BKCOLOR=&H800000FF&\nFTCOLOR=&H80000019&"), designed},
        {"system colours that do not exist, hexadecimal and decimal",
         QByteArray("[FONT]\nBKCOLOR=&H800000FF&\nFTCOLOR=-2147483393\n"), designed},
        {"system colour with other bits set", FontFile("FTCOLOR=&H80FF0012&"), designed},

        // Names and bytes of no encoding.
        {"bytes of no encoding in a comment",
         QByteArray("; caf\xE9\xFF\n[FONT]\nNAME=Arial\nSize=12\n"), arial12},
        {"bytes of no encoding as the name", FontFile("NAME=\xFD\xFE\xFF"), designed},
        {"name of blanks and quotes", FontFile("NAME=  \"\"  "), designed},
    };
    return cases;
}

// The columns contents (QByteArray), fileExists (bool) and look (Appearance), a row a file.
inline void AddBrokenSettingsRows()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<Appearance>("look");
    for (const SettingsFileCase &file : BrokenSettingsFiles())
        QTest::newRow(file.row) << file.contents.value_or(QByteArray())
                                << file.contents.has_value() << file.look;
}
