#include "settings/textcodec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>

namespace {

constexpr UChar ReplacementCharacter = 0xFFFD;
constexpr std::string_view LineBreakCharacters = "\r\n";

bool IsConversionError(UErrorCode status)
{
    return status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND
        || status == U_TRUNCATED_CHAR_FOUND;
}

bool FitsIcu(std::size_t size)
{
    return size <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
}

bool IsAscii(std::string_view bytes)
{
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Decodes bytes with U+FFFD for each sequence that is no text in the converter's encoding, and
// tells whether there was any. The converter stops at each such sequence, so that the stand-in
// is put in its place here.
std::string DecodeWith(UConverter *converter, std::string_view bytes, bool &whole)
{
    whole = false;
    if (!converter || !FitsIcu(bytes.size()))
        return "\xEF\xBF\xBD";
    ucnv_resetToUnicode(converter);
    whole = true;
    icu::UnicodeString decoded;
    const char *source = bytes.data();
    const char *const sourceEnd = bytes.data() + bytes.size();
    constexpr std::size_t ChunkUnits = 1024;
    UChar buffer[ChunkUnits];
    for (;;) {
        UChar *target = buffer;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, buffer + ChunkUnits, &source, sourceEnd, nullptr, true,
                       &status);
        decoded.append(buffer, static_cast<int32_t>(target - buffer));
        if (status == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (IsConversionError(status)) {
            // The converter has consumed the offending bytes; only their stand-in is missing.
            decoded.append(ReplacementCharacter);
            ucnv_resetToUnicode(converter);
            whole = false;
            continue;
        }
        if (U_FAILURE(status)) {
            whole = false;
            return "\xEF\xBF\xBD";
        }
        // Lone surrogates of a UTF-16 file become U+FFFD here.
        std::string utf8;
        decoded.toUTF8String(utf8);
        return utf8;
    }
}

std::optional<std::string> EncodeWith(UConverter *converter, std::string_view utf8)
{
    if (!converter || !FitsIcu(utf8.size()))
        return std::nullopt;
    const icu::UnicodeString text =
            icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter, nullptr, 0, text.getBuffer(), text.length(),
                                           &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter, bytes.data(), length, text.getBuffer(), text.length(), &status);
    // Without room for a terminating NUL ICU warns, which is no failure.
    if (U_FAILURE(status))
        return std::nullopt;
    return bytes;
}

} // namespace

void TextCodec::ConverterCloser::operator()(UConverter *converter) const
{
    ucnv_close(converter);
}

TextCodec::TextCodec(std::string_view bytes)
{
    if (bytes.starts_with(Utf16LittleEndianByteOrderMark)) {
        m_encoding = TextEncoding::Utf16LittleEndian;
        m_byteOrderMarkSize = Utf16LittleEndianByteOrderMark.size();
    } else if (bytes.starts_with(Utf16BigEndianByteOrderMark)) {
        m_encoding = TextEncoding::Utf16BigEndian;
        m_byteOrderMarkSize = Utf16BigEndianByteOrderMark.size();
    } else if (bytes.starts_with(Utf8ByteOrderMark)) {
        m_byteOrderMarkSize = Utf8ByteOrderMark.size();
        m_encodingFixed = true;
    }
}

TextCodec::~TextCodec() = default;
TextCodec::TextCodec(TextCodec &&other) noexcept = default;
TextCodec &TextCodec::operator=(TextCodec &&other) noexcept = default;

bool TextCodec::isUtf16() const
{
    return m_encoding == TextEncoding::Utf16LittleEndian
        || m_encoding == TextEncoding::Utf16BigEndian;
}

TextEncoding TextCodec::encoding() const
{
    if (isUtf16() || m_encodingFixed)
        return m_encoding;
    return m_shiftJisLines > m_utf8Lines ? TextEncoding::ShiftJis : TextEncoding::Utf8;
}

UConverter *TextCodec::converter()
{
    if (m_converter || m_converterFailed)
        return m_converter.get();
    const char *name = m_encoding == TextEncoding::Utf16LittleEndian ? "UTF-16LE"
                     : m_encoding == TextEncoding::Utf16BigEndian    ? "UTF-16BE"
                                                                     : "windows-31j";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> opened(ucnv_open(name, &status));
    if (U_SUCCESS(status)) {
        ucnv_setToUCallBack(opened.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
    }
    if (U_SUCCESS(status)) {
        ucnv_setFromUCallBack(opened.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
    }
    if (U_FAILURE(status)) {
        m_converterFailed = true;
        return nullptr;
    }
    m_converter = std::move(opened);
    return m_converter.get();
}

std::vector<TextCodec::Line> TextCodec::splitLines(std::string_view bytes) const
{
    std::vector<Line> lines;
    std::size_t start = std::min(m_byteOrderMarkSize, bytes.size());
    if (!isUtf16()) {
        while (start < bytes.size()) {
            const std::size_t lineBreak = bytes.find_first_of(LineBreakCharacters, start);
            if (lineBreak == std::string_view::npos) {
                lines.push_back({start, bytes.size(), bytes.size()});
                break;
            }
            std::size_t next = lineBreak + 1;
            if (bytes[lineBreak] == '\r' && next < bytes.size() && bytes[next] == '\n')
                ++next;
            lines.push_back({start, lineBreak, next});
            start = next;
        }
        return lines;
    }

    const bool littleEndian = m_encoding == TextEncoding::Utf16LittleEndian;
    const auto unitAt = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return littleEndian ? first | second << 8 : first << 8 | second;
    };
    std::size_t at = start;
    while (at + 2 <= bytes.size()) {
        const int unit = unitAt(at);
        if (unit != '\r' && unit != '\n') {
            at += 2;
            continue;
        }
        std::size_t next = at + 2;
        if (unit == '\r' && next + 2 <= bytes.size() && unitAt(next) == '\n')
            next += 2;
        lines.push_back({start, at, next});
        start = at = next;
    }
    if (start < bytes.size())
        lines.push_back({start, bytes.size(), bytes.size()});
    return lines;
}

std::string TextCodec::decode(std::string_view bytes)
{
    return decodeLine(bytes, true);
}

std::string TextCodec::decodeLine(std::string_view bytes, bool noteEncoding)
{
    if (bytes.empty())
        return {};
    bool whole = false;
    if (isUtf16())
        return DecodeWith(converter(), bytes, whole);
    // Decided line by line: a UTF-8 file that an editor gave one stray byte (a Latin-1 comment,
    // say) keeps its Japanese values, while Shift_JIS lines, which are almost never valid UTF-8,
    // are still read as such.
    if (IsValidUtf8(bytes)) {
        if (noteEncoding && !IsAscii(bytes))
            ++m_utf8Lines;
        return std::string(bytes);
    }
    std::string text = DecodeWith(converter(), bytes, whole);
    if (noteEncoding && whole)
        ++m_shiftJisLines;
    return text;
}

std::optional<std::string> TextCodec::encode(std::string_view utf8)
{
    if (!IsValidUtf8(utf8))
        return std::nullopt;
    const TextEncoding target = encoding();
    if (target == TextEncoding::Utf8)
        return std::string(utf8);
    std::optional<std::string> bytes = EncodeWith(converter(), utf8);
    if (bytes && decodeLine(*bytes, false) == utf8)
        return bytes;
    if (target == TextEncoding::ShiftJis)
        return std::string(utf8);
    return std::nullopt;
}
