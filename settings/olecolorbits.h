#pragma once

#include <cstdint>

// OLE colours as kept in the settings file: a 32-bit value, with bit 31 clear an RGB colour laid
// out 0x00BBGGRR (red in the low byte), with bit 31 set a system colour named by the index in the
// low byte (&H80000001& is system colour 1, the desktop).
inline constexpr std::uint32_t SystemColorFlag = 0x80000000u;

constexpr std::int32_t SystemColor(std::uint32_t index)
{
    return static_cast<std::int32_t>(SystemColorFlag | index);
}

constexpr bool IsSystemColor(std::int32_t oleColor)
{
    return (static_cast<std::uint32_t>(oleColor) & SystemColorFlag) != 0;
}

// The system colour's index: the bits beside bit 31, of which only the low byte is ever set in a
// colour that names one.
constexpr std::uint32_t SystemColorIndex(std::int32_t oleColor)
{
    return static_cast<std::uint32_t>(oleColor) & ~SystemColorFlag;
}

constexpr std::int32_t RgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<std::int32_t>(std::uint32_t(red) | std::uint32_t(green) << 8
                                     | std::uint32_t(blue) << 16);
}
