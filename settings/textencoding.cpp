#include "settings/textencoding.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr UChar ReplacementCharacter = 0xFFFD;

bool IsConversionError(UErrorCode status)
{
    return status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND
        || status == U_TRUNCATED_CHAR_FOUND;
}

// Decodes code page 932, with U+FFFD for each byte sequence that is not CP932. The converter
// stops at each such sequence, so that the stand-in is put in its place here.
std::optional<icu::UnicodeString> DecodeCp932(std::string_view bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUConverterPointer converter(ucnv_open("windows-31j", &status));
    if (U_FAILURE(status))
        return std::nullopt;
    ucnv_setToUCallBack(converter.getAlias(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status))
        return std::nullopt;

    icu::UnicodeString decoded;
    const char *source = bytes.data();
    const char *const sourceEnd = bytes.data() + bytes.size();
    constexpr std::size_t ChunkUnits = 4096;
    UChar buffer[ChunkUnits];
    for (;;) {
        UChar *target = buffer;
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.getAlias(), &target, buffer + ChunkUnits, &source, sourceEnd,
                       nullptr, true, &status);
        decoded.append(buffer, static_cast<int32_t>(target - buffer));
        if (status == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (IsConversionError(status)) {
            // The converter has consumed the offending bytes; only their stand-in is missing.
            decoded.append(ReplacementCharacter);
            ucnv_resetToUnicode(converter.getAlias());
            continue;
        }
        if (U_FAILURE(status))
            return std::nullopt;
        return decoded;
    }
}

std::string ToUtf8(const icu::UnicodeString &text)
{
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace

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
    if (bytes.starts_with(Utf8ByteOrderMark))
        bytes.remove_prefix(Utf8ByteOrderMark.size());
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return {};
    // Decided line by line: a UTF-8 file that an editor gave one stray byte (a Latin-1 comment,
    // say) keeps its Japanese values, while Shift_JIS lines, which are almost never valid UTF-8,
    // are still read as such. A line that is not even CP932 still gives its readable parts.
    std::string decoded;
    decoded.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t lineEnd = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
        const std::string_view line = bytes.substr(0, lineEnd);
        if (IsValidUtf8(line)) {
            decoded += line;
        } else if (const auto cp932 = DecodeCp932(line)) {
            decoded += ToUtf8(*cp932);
        }
        bytes.remove_prefix(lineEnd);
    }
    return decoded;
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
