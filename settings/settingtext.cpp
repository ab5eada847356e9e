#include "settings/settingtext.h"

#include "settings/asciitext.h"
#include "settings/settingkeys.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// from_chars over the whole text: a number followed by anything else is no number.
template<typename Number, typename... Options>
std::optional<Number> WholeNumber(std::string_view text, Options... options)
{
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number,
                                              options...);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

} // namespace

namespace {

// Of the system colours only the indices 0 to 30 exist (25 is unassigned), and no other bit may
// be set beside bit 31.
bool NamesExistingSystemColor(std::int32_t color)
{
    if (!IsSystemColor(color))
        return true;
    const std::uint32_t index = SystemColorIndex(color);
    return index <= 30 && index != 25;
}

std::optional<std::int32_t> ParseOleColorNumber(std::string_view text)
{
    if (text.size() > 2 && EqualsIgnoringAsciiCase(text.substr(0, 2), "&H")) {
        std::string_view digits = text.substr(2);
        if (digits.ends_with('&'))
            digits.remove_suffix(1);
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        const std::optional<std::uint32_t> bits = WholeNumber<std::uint32_t>(digits, 16);
        if (!bits)
            return std::nullopt;
        return std::bit_cast<std::int32_t>(*bits);
    }
    return WholeNumber<std::int32_t>(text, 10);
}

} // namespace

std::optional<std::int32_t> ParseOleColorText(std::string_view text)
{
    const std::optional<std::int32_t> color = ParseOleColorNumber(TrimAsciiBlanks(text));
    if (!color || !NamesExistingSystemColor(*color))
        return std::nullopt;
    return color;
}

std::string OleColorText(std::int32_t color)
{
    return std::to_string(color);
}

std::optional<double> ParsePointSizeText(std::string_view text)
{
    std::string decimal(TrimAsciiBlanks(text));
    // Written by hand or by a program running with a German or French locale.
    std::ranges::replace(decimal, ',', '.');
    const std::optional<double> points = WholeNumber<double>(decimal, std::chars_format::fixed);
    if (!points || !std::isfinite(*points))
        return std::nullopt;
    const std::optional<double> rounded = WholeNumber<double>(PointSizeText(*points),
                                                              std::chars_format::fixed);
    if (!rounded || *rounded < MinFontSize || *rounded > MaxFontSize)
        return std::nullopt;
    return rounded;
}

std::string PointSizeText(double points)
{
    if (!std::isfinite(points))
        return {};
    // Rounded half up on the shortest decimal form of the double, the digits a person typed:
    // 10.12345 (stored as 10.1234499...) becomes 10.1235, as expected. Large enough for the
    // fixed form of any finite double.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(points),
                                       std::chars_format::fixed);
    if (written.ec != std::errc())
        return {};
    const std::string_view shortest(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t point = std::min(shortest.find('.'), shortest.size());
    const std::string_view fraction = shortest.substr(std::min(point + 1, shortest.size()));

    // The whole number of ten-thousandths, as decimal digits.
    std::string digits(shortest.substr(0, point));
    digits += fraction.substr(0, 4);
    digits.append(4 - std::min<std::size_t>(fraction.size(), 4), '0');
    if (fraction.size() > 4 && fraction[4] >= '5') {
        auto digit = digits.rbegin();
        for (; digit != digits.rend() && *digit == '9'; ++digit)
            *digit = '0';
        if (digit == digits.rend())
            digits.insert(digits.begin(), '1');
        else
            ++*digit;
    }

    std::string text = digits.substr(0, digits.size() - 4);
    std::string_view decimals = std::string_view(digits).substr(digits.size() - 4);
    while (!decimals.empty() && decimals.back() == '0')
        decimals.remove_suffix(1);
    if (!decimals.empty())
        text.append(".").append(decimals);
    if (points < 0 && text != "0")
        text.insert(0, 1, '-');
    return text;
}

std::optional<bool> ParseFlagText(std::string_view text)
{
    text = TrimAsciiBlanks(text);
    if (EqualsIgnoringAsciiCase(text, "true"))
        return true;
    if (EqualsIgnoringAsciiCase(text, "false"))
        return false;
    return std::nullopt;
}

std::string FlagText(bool flag)
{
    return flag ? "True" : "False";
}
