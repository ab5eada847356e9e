#include "platform/x11/inputfocus.h"

#include "platform/x11/x11connection.h"

#include <utility>

namespace {

xcb_window_t SupportingWindow(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t check)
{
    const auto reply = ReadProperty(connection, window, check, XCB_ATOM_WINDOW, 1);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

// A window manager that ended leaves its check window named on the root window; one that runs
// keeps that window, naming itself.
bool WindowManagerRuns(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_atom_t check = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t supporting = SupportingWindow(connection, root, check);
    return supporting != XCB_WINDOW_NONE
        && SupportingWindow(connection, supporting, check) == supporting;
}

// The focus window, or 0 when it is nowhere: none, the pointer's window, or the root window.
xcb_window_t FocusedWindow(xcb_connection_t *connection, xcb_window_t root)
{
    const X11Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!focus || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == root)
        return XCB_WINDOW_NONE;
    return focus->focus;
}

} // namespace

void SavedInputFocus::save()
{
    m_window = XCB_WINDOW_NONE;
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    const xcb_window_t root = RootWindow(connection);
    if (!WindowManagerRuns(connection, root))
        m_window = FocusedWindow(connection, root);
}

void SavedInputFocus::restore()
{
    xcb_connection_t *connection = X11Connection();
    const xcb_window_t window = std::exchange(m_window, XCB_WINDOW_NONE);
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    if (FocusedWindow(connection, RootWindow(connection)) != XCB_WINDOW_NONE)
        return;
    const X11Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(connection);
}
