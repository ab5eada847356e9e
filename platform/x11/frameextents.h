#pragma once

#include <QMargins>

#include <chrono>
#include <optional>

class QWidget;

// Frame extents are in the display's device pixels, as window managers report them.

// The frame the window manager will put around a window that is not mapped yet, asked for
// through _NET_REQUEST_FRAME_EXTENTS so that the window can be placed by its outer size before
// it first shows. Nothing when not on X11, when no window manager offers this, or when it does
// not answer in time.
std::optional<QMargins> RequestFrameExtents(QWidget *window, std::chrono::milliseconds timeout);

// The frame around a mapped window: _NET_FRAME_EXTENTS where the window manager sets it,
// otherwise measured from the window manager's frame window, its X border included; no margins
// when the window is not decorated. Where the window system is not X11, the frame Qt knows of.
std::optional<QMargins> MeasureFrameExtents(QWidget *window);
