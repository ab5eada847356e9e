#pragma once

#include "settings/textencoding.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UConverter;

// A settings file's bytes as lines of UTF-8 text, and text as bytes for that same file, in the
// file's own encoding (see TextEncoding).
class TextCodec
{
public:
    // Where one line lies in the file's bytes: its text from start to contentEnd, then its line
    // ending (LF, CRLF or a lone CR, as the file's encoding writes them) up to end.
    struct Line
    {
        std::size_t start = 0;
        std::size_t contentEnd = 0;
        std::size_t end = 0;

        bool hasLineEnding() const { return contentEnd != end; }
    };

    // The codec for the file whose bytes these are: UTF-16 of either byte order where they begin
    // with its byte order mark, else the 8-bit encodings.
    explicit TextCodec(std::string_view bytes);
    ~TextCodec();
    TextCodec(TextCodec &&other) noexcept;
    TextCodec &operator=(TextCodec &&other) noexcept;

    // The length of the byte order mark the file begins with; 0 when it has none.
    std::size_t byteOrderMarkSize() const { return m_byteOrderMarkSize; }
    // The bytes of one code unit: 2 in UTF-16, else 1.
    std::size_t unitSize() const { return isUtf16() ? 2 : 1; }

    // The lines of the file's bytes, past the byte order mark. A UTF-16 file's odd last byte
    // belongs to its last line.
    std::vector<Line> splitLines(std::string_view bytes) const;

    // The text of some bytes of one line, each sequence of bytes that is no text in the file's
    // encoding read as U+FFFD. For an 8-bit file it notes which encoding the line was in.
    std::string decode(std::string_view bytes);

    // The encoding new text goes into the file in. An 8-bit file without a byte order mark is
    // Shift_JIS when more of the lines decoded so far were Shift_JIS than were UTF-8 beyond
    // ASCII, and UTF-8 otherwise.
    TextEncoding encoding() const;

    // utf8 as bytes of the file: in its encoding where decode() gives back the same text, else,
    // in an 8-bit file, as UTF-8 (a character that Shift_JIS lacks). Nothing for text that is not
    // valid UTF-8, or should ICU fail.
    std::optional<std::string> encode(std::string_view utf8);

private:
    bool isUtf16() const;
    std::string decodeLine(std::string_view bytes, bool noteEncoding);
    // The converter between UTF-16 and the file's non-UTF-8 encoding, opened on first use; null
    // when ICU cannot open it.
    UConverter *converter();

    struct ConverterCloser
    {
        void operator()(UConverter *converter) const;
    };

    TextEncoding m_encoding = TextEncoding::Utf8;
    std::size_t m_byteOrderMarkSize = 0;
    // An 8-bit file's encoding is fixed by a UTF-8 byte order mark, else judged by its lines.
    bool m_encodingFixed = false;
    std::size_t m_utf8Lines = 0;
    std::size_t m_shiftJisLines = 0;
    std::unique_ptr<UConverter, ConverterCloser> m_converter;
    bool m_converterFailed = false;
};
