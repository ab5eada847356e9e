#include "settings/textencoding.h"

#include "settings/textcodec.h"

#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <limits>

bool IsValidUtf8(std::string_view bytes)
{
    // ICU counts in int32_t; a text this large is nothing this program reads.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    int32_t utf16Length = 0;
    // Preflighting (no destination) still walks and validates every byte.
    u_strFromUTF8(nullptr, 0, &utf16Length, bytes.data(), static_cast<int32_t>(bytes.size()),
                  &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

std::string DecodeSettingsBytes(std::string_view bytes)
{
    TextCodec codec(bytes);
    std::string text;
    text.reserve(bytes.size());
    for (const TextCodec::Line &line : codec.splitLines(bytes)) {
        text += codec.decode(bytes.substr(line.start, line.contentEnd - line.start));
        text += codec.decode(bytes.substr(line.contentEnd, line.end - line.contentEnd));
    }
    return text;
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    // The character that the cut falls into starts at most three bytes before the cut.
    constexpr std::size_t MaxTrailBytes = 3;
    const std::size_t windowStart = maxBytes - std::min(maxBytes, MaxTrailBytes);
    const auto *window = reinterpret_cast<const uint8_t *>(utf8.data() + windowStart);
    int32_t cut = static_cast<int32_t>(maxBytes - windowStart);
    U8_SET_CP_START(window, 0, cut);
    return utf8.substr(0, windowStart + static_cast<std::size_t>(cut));
}
