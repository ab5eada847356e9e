#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsValidUtf8(std::string_view bytes);

// The file's bytes as UTF-8 text: UTF-8 as it is (without a byte order mark), anything else read
// as Shift_JIS (code page 932), as settings files carried over from Japanese Windows are.
std::string DecodeSettingsBytes(std::string_view bytes);

// The longest prefix of utf8 that holds at most maxBytes bytes and ends on a whole character.
std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes);
