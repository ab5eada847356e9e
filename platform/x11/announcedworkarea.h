#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// What a window manager announces on the root window about the part of the screen that panels
// leave free, taken as it is: its units are those of the window manager, not always the X
// screen's pixels.
struct AnnouncedWorkArea
{
    // _NET_WORKAREA of the current desktop.
    QRect workArea;
    // _NET_DESKTOP_GEOMETRY: the screen's size, where the window manager has no large desktops.
    QSize desktopSize;
    // The X screen's size in its pixels.
    QSize rootSize;
    // Whether the window manager has desktops larger than the screen (_NET_DESKTOP_VIEWPORT).
    bool largeDesktops = false;
};

// The announcement on the X server the application runs on; nothing off X11 or where the window
// manager announces no work area or desktop size.
std::optional<AnnouncedWorkArea> ReadAnnouncedWorkArea();
