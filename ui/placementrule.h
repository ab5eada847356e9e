#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// What a window's place in the corner is worked out from: the screen, the part of it that panels
// leave free, its resolution and scale, the size the program gives the window and the frame the
// window manager puts around it.
struct PlacementBasis
{
    QRect screenGeometry;
    QRect workArea;
    qreal logicalDpi = 96.0;
    qreal devicePixelRatio = 1.0;
    QSize clientSize;
    QMargins frame;
    // The desktop's size as the window manager announces it, in its own units: KWin 6 announces
    // its logical size times the output scale, and so tells of a change of scale that Qt on
    // XWayland does not follow.
    QSize announcedDesktop;

    friend bool operator==(const PlacementBasis &, const PlacementBasis &) = default;
};

// When to move a window that belongs in a corner, so that the program never fights its window
// manager. The window is placed once for each basis. Where the window manager puts it elsewhere
// (by the logical position of Qt's hints, a rounded size, a policy of its own), the program
// corrects that once; whatever the window manager does after that is accepted. A window manager
// that puts a window back each time a program moves it (sway centres its floating windows) is
// thus never answered move for move.
class PlacementRule
{
public:
    // Whether the window is to be placed now: the first time, and whenever the basis changed.
    bool shouldPlace(const PlacementBasis &basis);

    // The window system shows the window's client area ending at `granted` where it belongs at
    // `wanted`, both in device pixels: whether to move it there.
    bool shouldCorrect(QPoint wanted, QPoint granted);

private:
    std::optional<PlacementBasis> m_basis;
    bool m_settled = true;
};
