#pragma once

#include <string_view>

struct wl_display;

// Whether the compositor at the given display name (as WAYLAND_DISPLAY holds it) answers and
// offers layer-shell (zwlr_layer_shell_v1), through which a client's surface is kept at an edge
// or corner of an output by the compositor itself. Asks it on a connection of its own, closed
// again: one round trip, before or after Qt has connected.
bool CompositorOffersLayerShell(std::string_view waylandDisplay);

// The same asked on a connection the program already has (Qt's, once it runs on Wayland), in an
// event queue of its own so that nothing else on that connection is dispatched: one round trip,
// without a connection of its own.
bool ConnectionOffersLayerShell(wl_display *display);
