#pragma once

// Settings files in the encodings other programs save them in.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QSysInfo>

// text in UTF-16 of the given byte order, after its byte order mark, as Windows Notepad saves
// "Unicode" files. Lone surrogates in text are kept.
inline QByteArray Utf16(const QString &text, QSysInfo::Endian order)
{
    QByteArray bytes;
    for (const QChar c : QChar(QChar::ByteOrderMark) + text) {
        const auto high = static_cast<char>(c.unicode() >> 8);
        const auto low = static_cast<char>(c.unicode() & 0xFF);
        bytes += order == QSysInfo::LittleEndian ? low : high;
        bytes += order == QSysInfo::LittleEndian ? high : low;
    }
    return bytes;
}

// A comment an editor saved in Latin-1: neither UTF-8 nor Shift_JIS.
inline const QByteArray LatinComment("; caf\xE9 cr\xE8me se\xF1or");
