#pragma once

#include <QColor>
#include <QPalette>

#include "settings/olecolorbits.h"

#include <cstdint>

// The colour to draw; system colours come from palette, or from the desktop's dark scheme where
// Qt was kept from the desktop's own settings (ui/desktopcolorscheme.h).
QColor ColorFromOle(std::int32_t oleColor, const QPalette &palette);

// The RGB OLE colour of color.
std::int32_t OleFromColor(const QColor &color);
