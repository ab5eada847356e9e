#include "platform/wayland/cornerlayersurface.h"

#include <LayerShellQt/Window>

void MakeCornerLayerSurface(QWindow *window, const CornerLayer &layer)
{
    LayerShellQt::Window *surface = LayerShellQt::Window::get(window);
    surface->setScope(QStringLiteral("vorure"));
    // The strip sits where windows cover it, as on X11, where it is not kept above them. The
    // settings window, opened to be worked in, sits above them while it is open, as a window
    // just opened does; there, a compositor gives it the keyboard as it appears (sway never does
    // on the bottom layer, where the keyboard would reach it only after a click).
    surface->setLayer(layer.keyboardOnDemand ? LayerShellQt::Window::LayerTop
                                             : LayerShellQt::Window::LayerBottom);
    surface->setAnchors(LayerShellQt::Window::Anchors(LayerShellQt::Window::AnchorBottom)
                        | LayerShellQt::Window::AnchorRight);
    surface->setMargins(layer.margins);
    // Zero rather than -1: the compositor keeps it clear of the space that panels reserve.
    surface->setExclusiveZone(0);
    surface->setKeyboardInteractivity(layer.keyboardOnDemand
                                          ? LayerShellQt::Window::KeyboardInteractivityOnDemand
                                          : LayerShellQt::Window::KeyboardInteractivityNone);
    surface->setScreenConfiguration(LayerShellQt::Window::ScreenFromQWindow);
    // An output that goes takes its layer surfaces with it; the window is then shown again on
    // another output rather than closed, which would end the program.
    surface->setCloseOnDismissed(false);
}
