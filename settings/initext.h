#pragma once

#include "settings/textcodec.h"
#include "settings/textencoding.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The contents of an INI file, edited line by line: a line that no edit touches (other keys,
// sections, comments, blank lines, line endings, bytes that are no text at all) stays exactly
// the bytes it was, whatever its encoding. Lines that an edit changes or adds are written in
// the file's encoding (TextCodec).
class IniText
{
public:
    // The bytes of the file: UTF-8, Shift_JIS, a mix of the two, or UTF-16 with a byte order mark.
    explicit IniText(std::string bytes = {});

    // Section and key match ASCII case-insensitively; the first match wins. The value comes back
    // trimmed of blanks and of one pair of matching surrounding quotes.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Replaces the first matching key's value in place, or appends "key=value" at the end of the
    // first matching section, or appends the section at the end of the file. A value that would
    // lose its surrounding blanks or quotes on reading is stored in double quotes. A key whose
    // value already reads as value keeps its line as it is. Returns false, and
    // changes nothing, unless isValidName() holds for section and key and isValidValue() for
    // value and the file's encoding can hold them.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    // Whether name can be written as a section or key and read back as the same name.
    static bool isValidName(std::string_view name);
    // Whether value is UTF-8 that fits on one line.
    static bool isValidValue(std::string_view value);

    // The file's bytes, with the edits made.
    const std::string &bytes() const { return m_bytes; }
    // Its text as UTF-8, without a byte order mark.
    const std::string &text() const { return m_text; }
    // What lines written anew are encoded in.
    TextEncoding encoding() const { return m_codec.encoding(); }

private:
    // Where a line lies in the bytes and in the text: its contents, then its line ending.
    struct Line
    {
        std::size_t rawStart = 0;
        std::size_t rawContentEnd = 0;
        std::size_t rawEnd = 0;
        std::size_t textStart = 0;
        std::size_t textContentEnd = 0;
        std::size_t textEnd = 0;

        bool hasLineEnding() const { return textContentEnd != textEnd; }
    };
    // A line about to go into the file, its contents first.
    struct NewLine
    {
        std::string raw;
        std::size_t rawContentSize = 0;
        std::string text;
        std::size_t textContentSize = 0;
    };

    std::string_view contentOf(const Line &line) const;
    std::optional<NewLine> encodeLine(std::string_view content, std::string_view ending);
    // The line with lineEnding added, for a last line that has none.
    std::optional<NewLine> endedLine(const Line &line, std::string_view lineEnding);
    // Puts lines in place of count lines from first.
    void replaceLines(std::size_t first, std::size_t count, const std::vector<NewLine> &lines);

    std::string m_bytes;
    std::string m_text;
    std::vector<Line> m_lines;
    TextCodec m_codec;
};
