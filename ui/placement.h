#pragma once

#include "platform/x11/announcedworkarea.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QScreen;
class QWidget;

// The gap between a window's bottom edge and the screen's bottom edge, in twips.
inline constexpr int CornerGapTwips = 400;

// A screen as placement sees it: its whole area and the part that panels leave free (the work
// area), both in Qt's logical pixels, its logical resolution, and the ratio by which Qt scales
// logical pixels to the display's device pixels.
struct ScreenArea
{
    QRect geometry;
    QRect workArea;
    qreal logicalDpi = 96.0;
    qreal devicePixelRatio = 1.0;
};

// The screen as placement sees it. On X11 the work area is the one the window manager announces
// (as ReadAnnouncedWorkArea gives it), in the X screen's pixels, where Qt would take it in other
// units.
ScreenArea AreaOfScreen(const QScreen &screen, const std::optional<AnnouncedWorkArea> &announced);
ScreenArea AreaOfScreen(const QScreen &screen);

// The announced work area in the X screen's pixels, where the window manager announced it in
// other units; nothing where it announced it in the screen's pixels (or has large desktops, whose
// size says nothing of the screen's). KWin 6 announces both the desktop's size and the work area
// as its logical size times the output scale that held before the last change of scale: the
// desktop's size, which is the screen's, says by what ratio to take the work area.
std::optional<QRect> WorkAreaInScreenPixels(const AnnouncedWorkArea &announced);

// A rectangle of the display's device pixels in Qt's logical pixels of a screen whose top-left
// corner is at origin (the same in both) and whose device pixel ratio is ratio.
QRect DeviceToLogical(QRect device, QPoint origin, qreal ratio);

// Where a window's client area goes so that its outer right edge lies on the screen's right edge
// and its outer bottom edge 400 twips above the screen's bottom edge, unless a panel reserves
// more: then against the panel. Worked out in device pixels, where the frame a window manager
// reports is measured and where the window finally lands.
struct CornerPlacement
{
    // The logical position furthest right and down at which, as Qt rounds logical pixels to
    // device pixels, the window ends at or before its edges.
    QPoint logical;
    // Where the client area's right and bottom edges belong, in device pixels (one past the
    // last pixel).
    QPoint deviceEnd;
};

CornerPlacement PlaceInCorner(QSize clientSize, QMargins deviceFrame, const ScreenArea &screen);

// Moves a top-level window into the corner of the screen given as AreaOfScreen sees it, its frame
// (in device pixels) taken into account.
void MoveToCorner(QWidget *window, QMargins deviceFrame, const ScreenArea &screen);
