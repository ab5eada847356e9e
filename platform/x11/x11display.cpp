#include "platform/x11/x11display.h"

#include "platform/x11/x11connection.h"

#include <xcb/xcb.h>

bool CanOpenX11Display(const char *displayName)
{
    xcb_connection_t *connection = xcb_connect(displayName, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

void FlushX11Requests()
{
    if (xcb_connection_t *connection = X11Connection())
        xcb_flush(connection);
}
