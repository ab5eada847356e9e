#pragma once

#include <xcb/xcb.h>

// The application's connection to the X server, or nullptr when not running on X11.
xcb_connection_t *X11Connection();

xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name);

// Whether an X server answers at the given display name (as DISPLAY holds it), asked on a
// connection of its own before Qt is started: Qt's X11 platform aborts without one.
bool CanOpenX11Display(const char *displayName);
