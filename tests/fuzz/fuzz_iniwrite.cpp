// Writing one value into a settings file of any bytes: the value reads back as written, and
// everything else in the file (other keys, other sections, comments, blank lines, bytes of any
// encoding) stays.

#include "fuzzsupport.h"

#include "settings/asciitext.h"
#include "settings/initext.h"
#include "settings/inivalues.h"
#include "settings/settingserror.h"
#include "settings/textencoding.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

bool SameName(std::string_view left, std::string_view right)
{
    return EqualsIgnoringAsciiCase(left, right);
}

// Section and key names that might be in the text: what stands between '[' and ']' and before
// '=' on any line. Only a source of names to look up, so a rough cut is enough.
struct NamesInText
{
    std::set<std::string> sections;
    std::set<std::string> keys;
};

NamesInText CandidateNames(std::string_view text, size_t maxNames)
{
    NamesInText names;
    for (const std::string_view section : fuzz::UsualSections)
        names.sections.emplace(section);
    for (const std::string_view key : fuzz::UsualKeys)
        names.keys.emplace(key);
    size_t start = 0;
    while (start < text.size() && names.sections.size() + names.keys.size() < maxNames) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = TrimAsciiBlanks(text.substr(start, end - start));
        if (line.starts_with('[') && line.find(']') != std::string_view::npos)
            names.sections.emplace(TrimAsciiBlanks(line.substr(1, line.find(']') - 1)));
        else if (line.find('=') != std::string_view::npos)
            names.keys.emplace(TrimAsciiBlanks(line.substr(0, line.find('='))));
        start = end + 1;
    }
    return names;
}

// An edit of one line: the bytes of the old text that are gone lie within one line, so no
// line, line ending or comment of the old text was lost or merged with another.
bool ChangesAtMostOneLine(std::string_view before, std::string_view after)
{
    const size_t shorter = std::min(before.size(), after.size());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
    return removed.find_first_of("\r\n") == std::string_view::npos;
}

bool IsStorable(const std::string &section, const std::string &key, const std::string &value)
{
    return IniText::isValidName(section) && IniText::isValidName(key)
        && IniText::isValidValue(value);
}

void CheckInMemory(const std::string &originalBytes, const std::string &section,
                   const std::string &key, const std::string &value)
{
    const IniText before(originalBytes);
    IniText edited(originalBytes);
    const bool stored = edited.setValue(section, key, value);
    FUZZ_CHECK(stored == IsStorable(section, key, value));
    if (!stored) {
        FUZZ_CHECK(edited.bytes() == originalBytes);
        return;
    }

    FUZZ_CHECK(edited.value(section, key) == value);
    FUZZ_CHECK(ChangesAtMostOneLine(before.text(), edited.text()));
    // In a file of the 8-bit kinds every line is also a line of bytes: only one of them changed.
    if (edited.encoding() == TextEncoding::Utf8 || edited.encoding() == TextEncoding::ShiftJis)
        FUZZ_CHECK(ChangesAtMostOneLine(originalBytes, edited.bytes()));

    const NamesInText names = CandidateNames(before.text(), 40);
    for (const std::string &otherSection : names.sections) {
        for (const std::string &otherKey : names.keys) {
            if (SameName(otherSection, section) && SameName(otherKey, key))
                continue;
            FUZZ_CHECK(before.value(otherSection, otherKey)
                       == edited.value(otherSection, otherKey));
        }
    }

    // The bytes read again give the same text, and saving the same value again finds it where
    // it was put and changes nothing.
    IniText again(edited.bytes());
    FUZZ_CHECK(again.text() == edited.text());
    FUZZ_CHECK(again.setValue(section, key, value));
    FUZZ_CHECK(again.bytes() == edited.bytes());
}

// The same through the file.
void CheckInFile(std::string_view originalBytes, const std::string &section,
                 const std::string &key, const std::string &value)
{
    const std::filesystem::path file = fuzz::ScratchSettingsFile(originalBytes);
    // Each look-up reads the file again, so fewer names than in memory.
    const NamesInText names = CandidateNames(DecodeSettingsBytes(originalBytes), 24);
    std::vector<std::string> valuesBefore;
    for (const std::string &otherSection : names.sections) {
        for (const std::string &otherKey : names.keys)
            valuesBefore.push_back(ReadIniValue(file, otherSection, otherKey));
    }

    const std::error_code error = WriteIniValue(file, section, key, value);
    if (!IsStorable(section, key, value)) {
        FUZZ_CHECK(error == SettingsError::UnstorableText);
        FUZZ_CHECK(fuzz::ReadWholeFile(file) == originalBytes);
        return;
    }
    FUZZ_CHECK(!error);
    IniText expected{std::string(originalBytes)};
    expected.setValue(section, key, value);
    FUZZ_CHECK(fuzz::ReadWholeFile(file) == expected.bytes());
    FUZZ_CHECK(ReadIniValue(file, section, key) == Utf8Prefix(value, MaxIniValueBytes));

    auto before = valuesBefore.begin();
    for (const std::string &otherSection : names.sections) {
        for (const std::string &otherKey : names.keys) {
            const std::string &valueBefore = *before++;
            if (SameName(otherSection, section) && SameName(otherKey, key))
                continue;
            FUZZ_CHECK(ReadIniValue(file, otherSection, otherKey) == valueBefore);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::string text = DecodeSettingsBytes(bytes);

    FuzzedDataProvider choices(data, size);
    const std::string section = fuzz::PickName(text, choices, fuzz::UsualSections);
    const std::string key = fuzz::PickName(text, choices, fuzz::UsualKeys);
    const std::string value(fuzz::PickPiece(text, choices, 300));

    CheckInMemory(std::string(bytes), section, key, value);
    CheckInFile(bytes, section, key, value);
    return 0;
}
