#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The gap between a window's bottom edge and the screen's bottom edge, in twips.
inline constexpr int CornerGapTwips = 400;

// Where a window of the given outer size (frame included) goes so that its right edge lies on
// the screen's right edge and its bottom edge gapPixels above the screen's bottom edge.
QPoint BottomRightPosition(QSize outerSize, const QRect &screenGeometry, int gapPixels);

class QScreen;
// The same for a screen, with the designed gap converted at its logical resolution.
QPoint BottomRightPosition(QSize outerSize, const QScreen &screen);
