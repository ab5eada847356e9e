#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// OLE colours as kept in the settings file: with bit 31 clear an RGB colour laid out 0x00BBGGRR,
// with bit 31 set a system colour named by the index in the low byte.

bool IsSystemColor(std::int32_t oleColor);

// The colour to draw; system colours come from the running desktop's palette.
QColor ColorFromOle(std::int32_t oleColor, const QPalette &palette);

// The RGB OLE colour of color.
std::int32_t OleFromColor(const QColor &color);
