#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the month calendar of the given size opens beside the strip: above it with the right
// edges in line, else below it, else to its left, else to its right; moved along that side as far
// as the work area asks, whole inside the work area and never over the strip. When no side has
// room, it goes above the strip as far inside the work area as it fits.
QPoint CalendarPosition(const QRect &strip, const QSize &calendar, const QRect &workArea);
