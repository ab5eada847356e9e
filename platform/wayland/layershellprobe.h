#pragma once

#include <string_view>

// Whether the compositor at the given display name (as WAYLAND_DISPLAY holds it) answers and
// offers layer-shell (zwlr_layer_shell_v1), through which a client's surface is kept at an edge
// or corner of an output by the compositor itself. Asks it on a connection of its own, closed
// again: one round trip, before or after Qt has connected.
bool CompositorOffersLayerShell(std::string_view waylandDisplay);
