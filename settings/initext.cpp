#include "settings/initext.h"

#include "settings/asciitext.h"
#include "settings/textencoding.h"

namespace {

constexpr std::string_view LineBreakCharacters = "\r\n";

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

IniText::IniText(std::string bytes)
    : m_bytes(std::move(bytes))
    , m_codec(m_bytes)
{
    const std::string_view all = m_bytes;
    const std::vector<TextCodec::Line> lines = m_codec.splitLines(all);
    m_lines.reserve(lines.size());
    const std::size_t byteOrderMark = m_codec.byteOrderMarkSize();
    // The usual file, UTF-8 throughout, is its own text.
    if (m_codec.unitSize() == 1 && IsValidUtf8(all.substr(byteOrderMark))) {
        m_text.assign(all.substr(byteOrderMark));
        for (const TextCodec::Line &line : lines) {
            m_lines.push_back({line.start, line.contentEnd, line.end, line.start - byteOrderMark,
                               line.contentEnd - byteOrderMark, line.end - byteOrderMark});
        }
        return;
    }
    m_text.reserve(all.size());
    for (const TextCodec::Line &line : lines) {
        Line decoded{line.start, line.contentEnd, line.end, m_text.size(), 0, 0};
        m_text += m_codec.decode(all.substr(line.start, line.contentEnd - line.start));
        decoded.textContentEnd = m_text.size();
        m_text += m_codec.decode(all.substr(line.contentEnd, line.end - line.contentEnd));
        decoded.textEnd = m_text.size();
        m_lines.push_back(decoded);
    }
}

std::string_view IniText::contentOf(const Line &line) const
{
    return std::string_view(m_text).substr(line.textStart, line.textContentEnd - line.textStart);
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (const Line &line : m_lines) {
        const std::string_view content = contentOf(line);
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

bool IniText::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    if (!isValidName(section) || !isValidName(key) || !isValidValue(value))
        return false;
    const std::string stored = StoredValue(value);
    const std::string lineEnding(LineEndingOf(m_text));

    bool inSection = false;
    std::size_t lastFilledLine = 0; // the section's last non-blank line, its header at least
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        const std::string_view content = contentOf(line);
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
            // A value that reads as the one to store is left as it is written.
            if (ReadableValue(content.substr(syntax.valueStart)) == value)
                return true;
            // The key's spelling and the layout before the value stay as the user wrote them.
            std::string changed(content.substr(0, syntax.valueStart));
            changed += stored;
            const std::string_view textEnding = std::string_view(m_text).substr(
                    line.textContentEnd, line.textEnd - line.textContentEnd);
            std::optional<NewLine> replacement = encodeLine(changed, textEnding);
            if (!replacement)
                return false;
            replaceLines(i, 1, {std::move(*replacement)});
            return true;
        }
        if (syntax.kind != LineKind::Blank)
            lastFilledLine = i;
    }

    std::vector<std::optional<NewLine>> added;
    std::size_t first = m_lines.size();
    std::size_t replaced = 0;
    if (!m_lines.empty()) {
        // Blank lines that separate the section from the next one stay after the new key.
        const std::size_t previous = inSection ? lastFilledLine : m_lines.size() - 1;
        first = previous + 1;
        if (!m_lines[previous].hasLineEnding()) {
            added.push_back(endedLine(m_lines[previous], lineEnding));
            first = previous;
            replaced = 1;
        }
    }
    if (!inSection) {
        std::string header = "[";
        header += section;
        header += ']';
        added.push_back(encodeLine(header, lineEnding));
    }
    std::string keyLine(key);
    keyLine += '=';
    keyLine += stored;
    added.push_back(encodeLine(keyLine, lineEnding));

    std::vector<NewLine> lines;
    for (std::optional<NewLine> &line : added) {
        if (!line)
            return false;
        lines.push_back(std::move(*line));
    }
    replaceLines(first, replaced, lines);
    return true;
}

std::optional<IniText::NewLine> IniText::encodeLine(std::string_view content,
                                                    std::string_view ending)
{
    std::optional<std::string> raw = m_codec.encode(content);
    const std::optional<std::string> rawEnding = m_codec.encode(ending);
    if (!raw || !rawEnding)
        return std::nullopt;
    NewLine line;
    line.rawContentSize = raw->size();
    line.raw = std::move(*raw) + *rawEnding;
    line.textContentSize = content.size();
    line.text = std::string(content) + std::string(ending);
    return line;
}

std::optional<IniText::NewLine> IniText::endedLine(const Line &line, std::string_view lineEnding)
{
    const std::size_t rawSize = line.rawContentEnd - line.rawStart;
    // A UTF-16 file's odd last byte would put every unit after it out of step: that line is
    // written anew, its stray byte as the U+FFFD it reads as.
    if (rawSize % m_codec.unitSize() != 0)
        return encodeLine(contentOf(line), lineEnding);
    const std::optional<std::string> rawEnding = m_codec.encode(lineEnding);
    if (!rawEnding)
        return std::nullopt;
    NewLine ended;
    ended.rawContentSize = rawSize;
    ended.raw = m_bytes.substr(line.rawStart, rawSize) + *rawEnding;
    ended.textContentSize = line.textContentEnd - line.textStart;
    ended.text = std::string(contentOf(line)) + std::string(lineEnding);
    return ended;
}

void IniText::replaceLines(std::size_t first, std::size_t count, const std::vector<NewLine> &lines)
{
    const bool atEnd = first == m_lines.size();
    const std::size_t rawStart = atEnd ? m_bytes.size() : m_lines[first].rawStart;
    const std::size_t textStart = atEnd ? m_text.size() : m_lines[first].textStart;
    const std::size_t rawEnd = count == 0 ? rawStart : m_lines[first + count - 1].rawEnd;
    const std::size_t textEnd = count == 0 ? textStart : m_lines[first + count - 1].textEnd;

    std::string raw;
    std::string text;
    std::vector<Line> placed;
    for (const NewLine &line : lines) {
        const std::size_t lineRaw = rawStart + raw.size();
        const std::size_t lineText = textStart + text.size();
        placed.push_back({lineRaw, lineRaw + line.rawContentSize, lineRaw + line.raw.size(),
                          lineText, lineText + line.textContentSize,
                          lineText + line.text.size()});
        raw += line.raw;
        text += line.text;
    }
    m_bytes.replace(rawStart, rawEnd - rawStart, raw);
    m_text.replace(textStart, textEnd - textStart, text);

    // Offsets only grow or shrink by what was put in place of what was taken out.
    const auto shift = [](std::size_t &offset, std::size_t added, std::size_t removed) {
        offset = offset + added - removed;
    };
    for (std::size_t i = first + count; i < m_lines.size(); ++i) {
        Line &line = m_lines[i];
        for (std::size_t *offset : {&line.rawStart, &line.rawContentEnd, &line.rawEnd})
            shift(*offset, raw.size(), rawEnd - rawStart);
        for (std::size_t *offset : {&line.textStart, &line.textContentEnd, &line.textEnd})
            shift(*offset, text.size(), textEnd - textStart);
    }
    const auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(first);
    m_lines.insert(m_lines.erase(at, at + static_cast<std::ptrdiff_t>(count)), placed.begin(),
                   placed.end());
}

bool IniText::isValidName(std::string_view name)
{
    // Blanks around the name are dropped on reading, and a leading ';', '#' or '[' would make
    // a key line read as a comment or a section.
    return !name.empty() && TrimAsciiBlanks(name) == name && IsValidUtf8(name)
        && name.find_first_of("]=\r\n") == std::string_view::npos
        && std::string_view(";#[").find(name.front()) == std::string_view::npos;
}

bool IniText::isValidValue(std::string_view value)
{
    return value.find_first_of(LineBreakCharacters) == std::string_view::npos
        && IsValidUtf8(value);
}
