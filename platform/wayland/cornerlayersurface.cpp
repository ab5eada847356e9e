#include "platform/wayland/cornerlayersurface.h"

#include <LayerShellQt/Window>

void MakeCornerLayerSurface(QWindow *window, const CornerLayer &layer)
{
    LayerShellQt::Window *surface = LayerShellQt::Window::get(window);
    surface->setScope(QStringLiteral("vorure"));
    // Where windows cover it as they would on X11, where it is not kept above them.
    surface->setLayer(LayerShellQt::Window::LayerBottom);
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
