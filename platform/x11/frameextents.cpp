#include "platform/x11/frameextents.h"

#include "platform/x11/x11connection.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <thread>

namespace {

bool WindowManagerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t feature)
{
    const auto supported = ReadProperty(connection, root,
                                        InternAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM,
                                        1024);
    if (!supported || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

std::optional<QMargins> ReadFrameExtents(xcb_connection_t *connection, xcb_window_t window)
{
    const auto reply = ReadProperty(connection, window,
                                    InternAtom(connection, "_NET_FRAME_EXTENTS"),
                                    XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *value = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // _NET_FRAME_EXTENTS is left, right, top, bottom.
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

// The child of the root window that holds the given window: the window manager's frame, or the
// window itself when nothing reparented it.
std::optional<xcb_window_t> TopLevelAncestor(xcb_connection_t *connection, xcb_window_t window)
{
    for (;;) {
        const X11Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
}

} // namespace

std::optional<QMargins> RequestFrameExtents(QWidget *window, std::chrono::milliseconds timeout)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return std::nullopt;

    const auto windowId = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = RootWindow(connection);
    const xcb_atom_t request = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || !WindowManagerSupports(connection, root, request))
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = windowId;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The answer is a property on our window; its PropertyNotify would reach Qt, not us, so the
    // property is read until it appears. Window managers answer within a round trip or two.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        if (const auto extents = ReadFrameExtents(connection, windowId))
            return extents;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::optional<QMargins> MeasureFrameExtents(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection) {
        // Elsewhere only Qt knows the frame, in logical pixels.
        const QWindow *handle = window->windowHandle();
        if (!handle)
            return std::nullopt;
        const QMargins logical = handle->frameMargins();
        const qreal ratio = handle->devicePixelRatio();
        return QMargins(qRound(logical.left() * ratio), qRound(logical.top() * ratio),
                        qRound(logical.right() * ratio), qRound(logical.bottom() * ratio));
    }
    const auto windowId = static_cast<xcb_window_t>(window->winId());
    const auto frame = TopLevelAncestor(connection, windowId);
    if (!frame)
        return std::nullopt;
    if (const auto extents = ReadFrameExtents(connection, windowId))
        return extents;
    if (*frame == windowId)
        return QMargins();

    const X11Reply<xcb_get_geometry_reply_t> client(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, windowId), nullptr));
    const X11Reply<xcb_get_geometry_reply_t> outer(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *frame), nullptr));
    const X11Reply<xcb_translate_coordinates_reply_t> inFrame(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, windowId, *frame, 0, 0), nullptr));
    if (!client || !outer || !inFrame)
        return std::nullopt;
    // Some window managers draw part of the decoration as the frame window's X border; the
    // frame's own coordinates start inside it.
    const int border = outer->border_width;
    const int left = inFrame->dst_x + border;
    const int top = inFrame->dst_y + border;
    return QMargins(left, top, outer->width + 2 * border - left - client->width,
                    outer->height + 2 * border - top - client->height);
}
