#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text of an INI file, edited line by line so that everything not touched (other keys,
// sections, comments, blank lines, line endings) stays exactly as it was.
class IniText
{
public:
    explicit IniText(std::string utf8Text = {});

    // Section and key match ASCII case-insensitively; the first match wins. The value comes back
    // trimmed of blanks and of one pair of matching surrounding quotes.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Replaces the first matching key's value in place, or appends "key=value" at the end of the
    // first matching section, or appends the section at the end of the text. A value that would
    // lose its surrounding blanks or quotes on reading is stored in double quotes. Does nothing
    // unless isValidName() holds for section and key and isValidValue() for value.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // Whether name can be written as a section or key and read back as the same name.
    static bool isValidName(std::string_view name);
    // Whether value fits on one line.
    static bool isValidValue(std::string_view value);

    const std::string &text() const { return m_text; }

private:
    std::string m_text;
};
