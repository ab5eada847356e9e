#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
// What Windows Notepad puts before text it saves as "Unicode" (little-endian) and
// "Unicode big endian".
inline constexpr std::string_view Utf16LittleEndianByteOrderMark = "\xFF\xFE";
inline constexpr std::string_view Utf16BigEndianByteOrderMark = "\xFE\xFF";

// The encodings a settings file may be in. A file of the 8-bit kinds is read line by line: a
// line that is valid UTF-8 is UTF-8, any other line Shift_JIS (code page 932), as settings
// files carried over from Japanese Windows are; the two kinds differ in what new lines are
// written in. A UTF-16 file is told by its byte order mark.
enum class TextEncoding {
    Utf8,
    ShiftJis,
    Utf16LittleEndian,
    Utf16BigEndian,
};

bool IsValidUtf8(std::string_view bytes);

// The file's bytes as UTF-8 text, without a byte order mark. Bytes that are no text in the
// file's encoding read as U+FFFD.
std::string DecodeSettingsBytes(std::string_view bytes);

// The longest prefix of utf8 that holds at most maxBytes bytes and ends on a whole character.
std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes);
