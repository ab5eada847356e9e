#include "platform/x11/windowhints.h"

#include "platform/x11/x11connection.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Every workspace, as _NET_WM_DESKTOP counts them.
constexpr std::uint32_t AllDesktops = 0xFFFFFFFF;

void SetStates(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t netWmState = InternAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 3> states = {InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER"),
                                              InternAtom(connection, "_NET_WM_STATE_STICKY")};
    if (netWmState == XCB_ATOM_NONE
        || std::find(states.begin(), states.end(), xcb_atom_t(XCB_ATOM_NONE)) != states.end())
        return;
    // Qt merges its own states into this property when it maps the window, so ours stay.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        std::uint32_t(states.size()), states.data());
}

void SetOnAllDesktops(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t netWmDesktop = InternAtom(connection, "_NET_WM_DESKTOP");
    if (netWmDesktop == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmDesktop,
                        XCB_ATOM_CARDINAL, 32, 1, &AllDesktops);
}

void WithdrawTakeFocus(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t protocols = InternAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t takeFocus = InternAtom(connection, "WM_TAKE_FOCUS");
    if (protocols == XCB_ATOM_NONE || takeFocus == XCB_ATOM_NONE)
        return;
    const auto reply = ReadProperty(connection, window, protocols, XCB_ATOM_ATOM, 64);
    if (!reply || reply->format != 32)
        return;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    std::vector<xcb_atom_t> kept(atoms,
                                 atoms + xcb_get_property_value_length(reply.get())
                                     / int(sizeof(xcb_atom_t)));
    // Closing (WM_DELETE_WINDOW) and the window manager's ping stay.
    if (std::erase(kept, takeFocus) == 0)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                        std::uint32_t(kept.size()), kept.data());
}

} // namespace

void MarkAsDesktopAccessory(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    const auto windowId = static_cast<xcb_window_t>(window->winId());
    SetStates(connection, windowId);
    SetOnAllDesktops(connection, windowId);
    WithdrawTakeFocus(connection, windowId);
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
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}
