#include "ui/x11windowhints.h"

#include "ui/x11connection.h"

#include <QWidget>

#include <array>

void KeepOutOfTaskbarAndPager(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    const auto windowId = static_cast<xcb_window_t>(window->winId());

    const xcb_atom_t netWmState = InternAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> states = {InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (netWmState == XCB_ATOM_NONE || states[0] == XCB_ATOM_NONE || states[1] == XCB_ATOM_NONE)
        return;
    // Qt merges its own states into this property when it maps the window, so ours stay.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowId, netWmState, XCB_ATOM_ATOM,
                        32, std::uint32_t(states.size()), states.data());
    xcb_flush(connection);
}
