#include "ui/nativemove.h"

#include "ui/x11connection.h"

#include <QByteArray>
#include <QWidget>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

bool AlignClientEnd(QWidget *window, QPoint deviceEnd)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return false;
    const auto windowId = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, windowId), nullptr),
        &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> onRoot(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, windowId, root, 0, 0), nullptr),
        &std::free);
    if (!geometry || !onRoot)
        return true;
    const QPoint target(deviceEnd.x() - geometry->width, deviceEnd.y() - geometry->height);
    if (target == QPoint(onRoot->dst_x, onRoot->dst_y))
        return true;
    // Qt asks window managers to keep the client area where it is put (static gravity), so
    // this is the client area's place whether or not the window is decorated yet.
    const std::array<std::uint32_t, 2> position = {std::uint32_t(target.x()),
                                                   std::uint32_t(target.y())};
    xcb_configure_window(connection, windowId, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         position.data());
    xcb_flush(connection);
    return true;
}

std::optional<QPoint> MappedClientEnd(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return std::nullopt;
    const auto windowId = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto attributesCookie = xcb_get_window_attributes(connection, windowId);
    const auto geometryCookie = xcb_get_geometry(connection, windowId);
    const auto onRootCookie = xcb_translate_coordinates(connection, windowId, root, 0, 0);
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr), &std::free);
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr), &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> onRoot(
        xcb_translate_coordinates_reply(connection, onRootCookie, nullptr), &std::free);
    if (!attributes || !geometry || !onRoot || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    return QPoint(onRoot->dst_x + geometry->width, onRoot->dst_y + geometry->height);
}

bool IsWindowReconfigured(const QByteArray &eventType, void *message)
{
    if (eventType != QByteArrayLiteral("xcb_generic_event_t"))
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks events that another client sent; window managers send ConfigureNotify
    // that way when they move a decorated window.
    return (event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY;
}
