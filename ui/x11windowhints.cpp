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

void WithdrawAttentionRequest(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    const xcb_atom_t netWmState = InternAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t demandsAttention = InternAtom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
    if (netWmState == XCB_ATOM_NONE || demandsAttention == XCB_ATOM_NONE)
        return;
    constexpr std::uint32_t RemoveState = 0;
    constexpr std::uint32_t SourceIsApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = netWmState;
    message.data.data32[0] = RemoveState;
    message.data.data32[1] = demandsAttention;
    message.data.data32[3] = SourceIsApplication;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}
