#include "platform/x11/nativemove.h"

#include "platform/x11/x11connection.h"

#include <QWidget>

#include <array>
#include <cstdint>

bool AlignClientEnd(QWidget *window, QPoint deviceEnd)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return false;
    const auto windowId = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = RootWindow(connection);
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, windowId), nullptr));
    const X11Reply<xcb_translate_coordinates_reply_t> onRoot(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, windowId, root, 0, 0), nullptr));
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
    const xcb_window_t root = RootWindow(connection);
    const auto attributesCookie = xcb_get_window_attributes(connection, windowId);
    const auto geometryCookie = xcb_get_geometry(connection, windowId);
    const auto onRootCookie = xcb_translate_coordinates(connection, windowId, root, 0, 0);
    const X11Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const X11Reply<xcb_translate_coordinates_reply_t> onRoot(
        xcb_translate_coordinates_reply(connection, onRootCookie, nullptr));
    if (!attributes || !geometry || !onRoot || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    return QPoint(onRoot->dst_x + geometry->width, onRoot->dst_y + geometry->height);
}
