#include "ui/frameextents.h"

#include "ui/x11connection.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

Reply AtomListProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                       xcb_atom_t type, std::uint32_t length)
{
    return Reply(xcb_get_property_reply(connection,
                                        xcb_get_property(connection, 0, window, property, type,
                                                         0, length),
                                        nullptr),
                 &std::free);
}

bool WindowManagerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t feature)
{
    const Reply supported = AtomListProperty(connection, root,
                                             InternAtom(connection, "_NET_SUPPORTED"),
                                             XCB_ATOM_ATOM, 1024);
    if (!supported || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

} // namespace

std::optional<QMargins> RequestFrameExtents(QWidget *window, std::chrono::milliseconds timeout)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return std::nullopt;

    const auto windowId = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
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
        const Reply reply = AtomListProperty(connection, windowId, extents, XCB_ATOM_CARDINAL, 4);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto *value = static_cast<const std::uint32_t *>(
                xcb_get_property_value(reply.get()));
            // _NET_FRAME_EXTENTS is left, right, top, bottom.
            return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}
