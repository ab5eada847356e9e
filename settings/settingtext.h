#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Conversions between the texts kept in the settings file and the values they stand for.
// Parsers give nothing for text they cannot convert; writers give the canonical text.

// OLE colour: signed decimal ("-2147483647"); reads also "&H80000001&" or "&H80000001", with
// surrounding blanks. Anything outside 32 bits, and a system colour that does not exist (index
// above 30 or 25, or other bits set beside bit 31), is invalid.
std::optional<std::int32_t> ParseOleColorText(std::string_view text);
std::string OleColorText(std::int32_t color);

// Font size in points, a fixed-point number with four fractional digits. Reads "." or "," as the
// decimal separator; accepts only sizes from MinFontSize to MaxFontSize. Writes "." and no
// trailing zeros: 9 -> "9", 10.5 -> "10.5", 10.12345 -> "10.1235".
std::optional<double> ParsePointSizeText(std::string_view text);
std::string PointSizeText(double points);

// Flags: "True" / "False", read case-insensitively.
std::optional<bool> ParseFlagText(std::string_view text);
std::string FlagText(bool flag);
