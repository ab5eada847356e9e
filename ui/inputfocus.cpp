#include "ui/inputfocus.h"

#include "ui/x11connection.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

template<typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

bool WindowManagerRuns(xcb_connection_t *connection, xcb_window_t root)
{
    const ReplyPtr<xcb_get_property_reply_t> check(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root,
                                                InternAtom(connection,
                                                           "_NET_SUPPORTING_WM_CHECK"),
                                                XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    return check && check->format == 32 && xcb_get_property_value_length(check.get()) == 4;
}

// The focus window, or 0 when it is nowhere: none, the pointer's window, or the root window.
xcb_window_t FocusedWindow(xcb_connection_t *connection, xcb_window_t root)
{
    const ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
        &std::free);
    if (!focus || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == root)
        return XCB_WINDOW_NONE;
    return focus->focus;
}

xcb_window_t RootWindow(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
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
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection,
                                        xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(connection);
}
