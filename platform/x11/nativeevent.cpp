#include "platform/x11/nativeevent.h"

#include <QByteArray>

#include <xcb/xcb.h>

bool IsWindowReconfigured(const QByteArray &eventType, void *message)
{
    if (eventType != QByteArrayLiteral("xcb_generic_event_t"))
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks events that another client sent; window managers send ConfigureNotify
    // that way when they move a decorated window.
    return (event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY;
}

std::optional<QSize> ReconfiguredSize(const QByteArray &eventType, void *message)
{
    if (!IsWindowReconfigured(eventType, message))
        return std::nullopt;
    const auto *event = static_cast<const xcb_configure_notify_event_t *>(message);
    return QSize(event->width, event->height);
}
