#pragma once

#include <QMargins>

#include <chrono>
#include <optional>

class QWidget;

// The frame the window manager will put around a window that is not mapped yet, asked for
// through _NET_REQUEST_FRAME_EXTENTS so that the window can be placed by its outer size before
// it first shows. Nothing when not on X11, when no window manager offers this, or when it does
// not answer in time.
std::optional<QMargins> RequestFrameExtents(QWidget *window, std::chrono::milliseconds timeout);
