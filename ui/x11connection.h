#pragma once

#include <xcb/xcb.h>

// The application's connection to the X server, or nullptr when not running on X11.
xcb_connection_t *X11Connection();

xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name);
