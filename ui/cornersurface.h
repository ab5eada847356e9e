#pragma once

#include <QMargins>

#include <string_view>

class QWidget;

// Where a Wayland compositor offers layer-shell, the program runs as its native client and the
// compositor itself keeps the windows in their corner: no position is ever asked for, so there
// is nothing to correct and nothing to fight over.

// Whether the keyboard can reach a window kept in the corner.
enum class CornerKeyboard {
    None, // never: the strip takes no input but the mouse
    OnDemand, // when the user clicks into it: the settings window
};

// Whether this build can run as a native Wayland client with its windows in their corner.
bool NativeCornersBuilt();

// Whether this build can run as a native Wayland client with its windows in their corner, and
// the compositor at waylandDisplay (as WAYLAND_DISPLAY holds it) offers layer-shell. Asks the
// compositor on a connection of its own.
bool NativeCornersAvailable(std::string_view waylandDisplay);

// The margins of a layer surface anchored to the bottom-right corner, in logical pixels at the
// given logical resolution: flush right, and the bottom edge 400 twips above the output's
// bottom edge, or above a panel that reserves space there.
QMargins CornerLayerMargins(qreal logicalDpi);

// Before the window first shows: makes it a layer surface in the primary screen's corner where
// the program runs on the Wayland platform of a compositor with layer-shell, and says whether it
// did. Otherwise (X11, XWayland, a build without layer-shell) the window is left as it was and
// its place is the program's to give.
bool AnchorInCorner(QWidget *window, CornerKeyboard keyboard);
