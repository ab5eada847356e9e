#pragma once

#include <algorithm>
#include <string_view>

// Small helpers for the ASCII-only syntax of the settings file. They never consult the C
// locale, so a Turkish or German environment reads the file exactly as any other.

inline constexpr std::string_view AsciiBlanks = " \t";

inline constexpr std::string_view TrimAsciiBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(AsciiBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(AsciiBlanks) - first + 1);
}

inline constexpr char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline constexpr bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right)
{
    return std::ranges::equal(left, right,
                              [](char l, char r) { return AsciiLower(l) == AsciiLower(r); });
}
