#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

// What the X11 code of this folder shares: the connection, atoms, replies and the root window.
// Only this folder's sources include it; the headers beside it show no XCB types.

// The application's connection to the X server, or nullptr when not running on X11.
xcb_connection_t *X11Connection();

// The screen's root window, where window managers keep what they announce.
xcb_window_t RootWindow(xcb_connection_t *connection);

xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name);

// XCB hands every reply over to be freed with free().
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};

template<typename Reply>
using X11Reply = std::unique_ptr<Reply, FreeReply>;

// A window's property of the given type, at most `length` 32-bit units of it; nothing when the
// window or the answer is gone.
X11Reply<xcb_get_property_reply_t> ReadProperty(xcb_connection_t *connection, xcb_window_t window,
                                                xcb_atom_t property, xcb_atom_t type,
                                                std::uint32_t length);
