// The conversions between setting texts and values: any text is either converted or refused,
// and what the writers make is read back as the same value.

#include "fuzzsupport.h"

#include "settings/settingkeys.h"
#include "settings/settingtext.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace {

void CheckParsedText(std::string_view text)
{
    if (const std::optional<std::int32_t> color = ParseOleColorText(text))
        FUZZ_CHECK(ParseOleColorText(OleColorText(*color)) == color);

    if (const std::optional<double> points = ParsePointSizeText(text)) {
        FUZZ_CHECK(*points >= MinFontSize && *points <= MaxFontSize);
        // A size read is already in the file's precision: writing it changes nothing.
        FUZZ_CHECK(ParsePointSizeText(PointSizeText(*points)) == points);
    }

    if (const std::optional<bool> flag = ParseFlagText(text))
        FUZZ_CHECK(ParseFlagText(FlagText(*flag)) == flag);
}

void CheckColorRoundTrip(std::int32_t color)
{
    const std::optional<std::int32_t> read = ParseOleColorText(OleColorText(color));
    // Every RGB colour survives the file; a system colour does when it exists.
    if (std::bit_cast<std::uint32_t>(color) < 0x80000000u)
        FUZZ_CHECK(read.has_value());
    if (read)
        FUZZ_CHECK(*read == color);
    // The same colour as a VB hexadecimal literal reads alike.
    char hex[16];
    std::snprintf(hex, sizeof hex, "&H%08X&", static_cast<unsigned>(color));
    FUZZ_CHECK(ParseOleColorText(hex) == read);
}

void CheckSizeRoundTrip(double points)
{
    const std::string written = PointSizeText(points);
    const std::optional<double> read = ParsePointSizeText(written);
    if (read) {
        FUZZ_CHECK(*read >= MinFontSize && *read <= MaxFontSize);
        FUZZ_CHECK(PointSizeText(*read) == written);
        FUZZ_CHECK(std::abs(*read - points) <= 0.00005 * (1 + 1e-9));
    }
    // Every size the settings window can offer survives the file; nothing else gets in.
    if (std::isfinite(points) && points >= MinFontSize && points <= MaxFontSize)
        FUZZ_CHECK(read.has_value());
    if (!std::isfinite(points) || points < MinFontSize - 0.0001 || points > MaxFontSize + 1)
        FUZZ_CHECK(!read.has_value());
}

void CheckFlagRoundTrip(bool flag, std::string_view padding)
{
    FUZZ_CHECK(ParseFlagText(FlagText(flag)) == flag);
    std::string shouted = FlagText(flag);
    for (char &c : shouted)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    FUZZ_CHECK(ParseFlagText(std::string(padding) + shouted + std::string(padding)) == flag);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CheckParsedText(fuzz::AsText(data, size));

    FuzzedDataProvider numbers(data, size);
    CheckColorRoundTrip(numbers.ConsumeIntegral<std::int32_t>());
    // Any bit pattern: NaN, infinities and subnormals included.
    CheckSizeRoundTrip(std::bit_cast<double>(numbers.ConsumeIntegral<std::uint64_t>()));
    // And sizes a person would choose, in steps of a ten-thousandth of a point.
    CheckSizeRoundTrip(numbers.ConsumeIntegralInRange<int>(-10, 21000000) / 10000.0);
    CheckFlagRoundTrip(numbers.ConsumeBool(), numbers.ConsumeBool() ? " \t" : "");
    return 0;
}
