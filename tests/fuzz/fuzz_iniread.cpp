// Reading a settings file of any bytes: decoding, looking values up in memory and in the file,
// and the appearance built from it.

#include "fuzzsupport.h"

#include "settings/appearance.h"
#include "settings/initext.h"
#include "settings/inivalues.h"
#include "settings/settingkeys.h"
#include "settings/textencoding.h"

#include <optional>
#include <vector>

namespace {

// The designed look stands in for whatever cannot be read, so the strip can always be drawn.
void CheckUsable(const Appearance &appearance)
{
    FUZZ_CHECK(!appearance.font.name.empty());
    FUZZ_CHECK(appearance.font.name.size() <= MaxIniValueBytes);
    FUZZ_CHECK(IsValidUtf8(appearance.font.name));
    // Undecodable bytes never become a font name.
    FUZZ_CHECK(appearance.font.name.find("\xEF\xBF\xBD") == std::string::npos);
    FUZZ_CHECK(appearance.font.size >= MinFontSize && appearance.font.size <= MaxFontSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes = fuzz::AsText(data, size);

    // Whatever the bytes, the program works on UTF-8; UTF-8 itself passes unchanged but for a
    // byte order mark.
    const std::string text = DecodeSettingsBytes(bytes);
    const IniText ini{std::string(bytes)};
    FUZZ_CHECK(ini.text() == text);
    FUZZ_CHECK(ini.bytes() == bytes);
    FUZZ_CHECK(IsValidUtf8(text));
    if (IsValidUtf8(bytes)) {
        std::string_view withoutMark = bytes;
        if (withoutMark.starts_with(Utf8ByteOrderMark))
            withoutMark.remove_prefix(Utf8ByteOrderMark.size());
        FUZZ_CHECK(text == withoutMark);
    }

    FuzzedDataProvider choices(data, size);
    std::vector<std::pair<std::string, std::string>> lookups;
    for (const std::string_view key : fuzz::UsualKeys)
        lookups.emplace_back(SettingsSection, key);
    for (int i = 0; i < 4; ++i) {
        std::string section = fuzz::PickName(text, choices, fuzz::UsualSections);
        lookups.emplace_back(std::move(section), fuzz::PickName(text, choices, fuzz::UsualKeys));
    }

    const std::filesystem::path file = fuzz::ScratchSettingsFile(bytes);
    for (const auto &[section, key] : lookups) {
        const std::optional<std::string> value = ini.value(section, key);
        if (value) {
            // A value is the rest of one line, so it is whole UTF-8 of its own.
            FUZZ_CHECK(IniText::isValidValue(*value));
            FUZZ_CHECK(IsValidUtf8(*value));
        }

        // The file gives the same value, cut to whole characters within the limit.
        const std::string whole = value.value_or(std::string());
        const std::string fromFile = ReadIniValue(file, section, key);
        FUZZ_CHECK(fromFile.size() <= MaxIniValueBytes);
        FUZZ_CHECK(IsValidUtf8(fromFile));
        FUZZ_CHECK(std::string_view(whole).starts_with(fromFile));
        if (whole.size() <= MaxIniValueBytes)
            FUZZ_CHECK(fromFile == whole);
        else
            FUZZ_CHECK(fromFile.size() + 4 > MaxIniValueBytes);
    }

    const Appearance look = ReadAppearance(file);
    CheckUsable(look);
    FUZZ_CHECK(look == AppearanceFromIni(ini));
    // Reading never writes.
    FUZZ_CHECK(fuzz::ReadWholeFile(file) == bytes);
    return 0;
}
