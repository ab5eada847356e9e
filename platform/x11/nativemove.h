#pragma once

#include <QPoint>

#include <optional>

class QWidget;

// Moves a top-level window so that its client area, at the size it really has on the display,
// ends exactly at the given right and bottom edges in the display's device pixels: edges that
// Qt's logical pixels cannot always express at a fractional or double scale, and a size a window
// manager may have rounded. Returns false, doing nothing, where the window system is not X11.
bool AlignClientEnd(QWidget *window, QPoint deviceEnd);

// Where a mapped top-level window's client area ends on the display, right and bottom edges in
// device pixels (one past the last pixel), as the window manager let it be. Nothing where the
// window system is not X11 or the window is not shown yet.
std::optional<QPoint> MappedClientEnd(QWidget *window);
