#include "settings/initext.h"

#include "settings/asciitext.h"
#include "settings/textencoding.h"

namespace {

constexpr std::string_view LineBreakCharacters = "\r\n";

struct Line
{
    std::size_t start = 0;
    std::size_t contentEnd = 0; // where the line ending begins; equals end on an unended last line
    std::size_t end = 0;

    bool hasLineEnding() const { return contentEnd != end; }
};

// Lines end in LF, CRLF or a lone CR (old Mac files); all three are kept exactly.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t start = text.starts_with(Utf8ByteOrderMark) ? Utf8ByteOrderMark.size() : 0;
    while (start < text.size()) {
        const std::size_t lineBreak = text.find_first_of(LineBreakCharacters, start);
        if (lineBreak == std::string_view::npos) {
            lines.push_back({start, text.size(), text.size()});
            break;
        }
        std::size_t next = lineBreak + 1;
        if (text[lineBreak] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        lines.push_back({start, lineBreak, next});
        start = next;
    }
    return lines;
}

// New lines follow the file's own convention, judged by its first line.
std::string_view LineEndingOf(std::string_view text)
{
    const std::size_t lineBreak = text.find_first_of(LineBreakCharacters);
    if (lineBreak == std::string_view::npos || text[lineBreak] == '\n')
        return "\n";
    return text.substr(lineBreak + 1).starts_with('\n') ? "\r\n" : "\r";
}

enum class LineKind { Blank, Comment, Section, Key, Other };

struct LineSyntax
{
    LineKind kind = LineKind::Other;
    std::string_view name; // section or key, without surrounding blanks
    std::size_t valueStart = 0; // keys: offset in the line past '=' and the blanks after it
};

LineSyntax ParseLine(std::string_view content)
{
    const std::string_view trimmed = TrimAsciiBlanks(content);
    if (trimmed.empty())
        return LineSyntax{LineKind::Blank, {}, 0};
    if (trimmed.front() == ';' || trimmed.front() == '#')
        return LineSyntax{LineKind::Comment, {}, 0};
    if (trimmed.front() == '[') {
        const std::size_t close = trimmed.find(']');
        if (close == std::string_view::npos)
            return LineSyntax{LineKind::Other, {}, 0};
        return {LineKind::Section, TrimAsciiBlanks(trimmed.substr(1, close - 1)), 0};
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return LineSyntax{LineKind::Other, {}, 0};
    const std::string_view key = TrimAsciiBlanks(content.substr(0, equals));
    if (key.empty())
        return LineSyntax{LineKind::Other, {}, 0};
    const std::size_t valueStart = content.find_first_not_of(AsciiBlanks, equals + 1);
    return {LineKind::Key, key,
            valueStart == std::string_view::npos ? content.size() : valueStart};
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool HasSurroundingQuotes(std::string_view text)
{
    return text.size() >= 2 && IsQuote(text.front()) && text.front() == text.back();
}

std::string_view ReadableValue(std::string_view rawValue)
{
    std::string_view value = TrimAsciiBlanks(rawValue);
    if (HasSurroundingQuotes(value))
        value = value.substr(1, value.size() - 2);
    return value;
}

// The text to put after '=' so that ReadableValue() gives back value unchanged: reading strips
// surrounding blanks and exactly one pair of quotes, so one added pair protects both.
std::string StoredValue(std::string_view value)
{
    const bool needsQuotes = !value.empty()
        && (AsciiBlanks.find(value.front()) != std::string_view::npos
            || AsciiBlanks.find(value.back()) != std::string_view::npos
            || HasSurroundingQuotes(value));
    if (!needsQuotes)
        return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

} // namespace

IniText::IniText(std::string utf8Text)
    : m_text(std::move(utf8Text))
{
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const
{
    const std::string_view text = m_text;
    bool inSection = false;
    for (const Line &line : SplitLines(text)) {
        const std::string_view content = text.substr(line.start, line.contentEnd - line.start);
        const LineSyntax syntax = ParseLine(content);
        if (syntax.kind == LineKind::Section) {
            // Only the first matching section counts.
            if (inSection)
                return std::nullopt;
            inSection = EqualsIgnoringAsciiCase(syntax.name, section);
        } else if (inSection && syntax.kind == LineKind::Key
                   && EqualsIgnoringAsciiCase(syntax.name, key)) {
            return std::string(ReadableValue(content.substr(syntax.valueStart)));
        }
    }
    return std::nullopt;
}

void IniText::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    if (!isValidName(section) || !isValidName(key) || !isValidValue(value))
        return;
    const std::string stored = StoredValue(value);
    const std::vector<Line> lines = SplitLines(m_text);
    const std::string lineEnding(LineEndingOf(m_text));

    bool inSection = false;
    std::size_t lastFilledLine = 0; // the section's last non-blank line, its header at least
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const std::string_view content =
                std::string_view(m_text).substr(line.start, line.contentEnd - line.start);
        const LineSyntax syntax = ParseLine(content);
        if (syntax.kind == LineKind::Section) {
            if (inSection)
                break;
            inSection = EqualsIgnoringAsciiCase(syntax.name, section);
            lastFilledLine = i;
            continue;
        }
        if (!inSection)
            continue;
        if (syntax.kind == LineKind::Key && EqualsIgnoringAsciiCase(syntax.name, key)) {
            // The key's spelling and the layout before the value stay as the user wrote them.
            const std::size_t valueStart = line.start + syntax.valueStart;
            m_text.replace(valueStart, line.contentEnd - valueStart, stored);
            return;
        }
        if (syntax.kind != LineKind::Blank)
            lastFilledLine = i;
    }

    std::string addition;
    std::size_t insertAt = m_text.size();
    if (inSection) {
        // Blank lines that separate the section from the next one stay after the new key.
        const Line &previous = lines[lastFilledLine];
        insertAt = previous.end;
        if (!previous.hasLineEnding())
            addition += lineEnding;
    } else {
        if (!lines.empty() && !lines.back().hasLineEnding())
            addition += lineEnding;
        addition += '[';
        addition += section;
        addition += ']';
        addition += lineEnding;
    }
    addition += key;
    addition += '=';
    addition += stored;
    addition += lineEnding;
    m_text.insert(insertAt, addition);
}

bool IniText::isValidName(std::string_view name)
{
    // Blanks around the name are dropped on reading, and a leading ';', '#' or '[' would make
    // a key line read as a comment or a section.
    return !name.empty() && TrimAsciiBlanks(name) == name
        && name.find_first_of("]=\r\n") == std::string_view::npos
        && std::string_view(";#[").find(name.front()) == std::string_view::npos;
}

bool IniText::isValidValue(std::string_view value)
{
    return value.find_first_of(LineBreakCharacters) == std::string_view::npos;
}
