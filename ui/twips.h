#pragma once

#include <QtGlobal>

// Window positions and sizes are designed in twips, 1440 to the inch, measured at the screen's
// logical resolution (96 DPI gives 15 twips a pixel). Qt scales logical pixels to device pixels
// itself, so no second scaling belongs here.
inline constexpr int TwipsPerInch = 1440;

int TwipsToPixels(int twips, qreal logicalDpi);
