#pragma once

#include <QMargins>

class QWindow;

// How a window kept in the bottom-right corner of an output lives there as a layer surface.
struct CornerLayer
{
    // Its distance from the right and bottom edges of the output, or of the part of it that
    // panels leave free, in the compositor's logical pixels.
    QMargins margins;
    // Whether it takes the keyboard, on the top layer, as it appears and when the user clicks
    // into it (the settings window), or never, on the bottom layer (the strip).
    bool keyboardOnDemand = false;
};

// Makes the window, whose platform window is not shown yet, a layer surface of its screen's
// output, anchored to the bottom-right corner: the compositor places it (the strip below
// ordinary windows and above the desktop, the settings window above them), and moves it above
// panels that reserve space. It
// reserves none itself. When the compositor takes the surface away (its output went), the window
// stays open. Only for the Wayland platform with a compositor that offers layer-shell.
void MakeCornerLayerSurface(QWindow *window, const CornerLayer &layer);
