#pragma once

#include <QSize>

#include <optional>

class QByteArray;

// Whether a native event that Qt hands a widget tells that the window system changed the
// window's place or size (an X11 ConfigureNotify), as a window manager does when it decorates,
// moves or resizes a window.
bool IsWindowReconfigured(const QByteArray &eventType, void *message);

// The window's size in device pixels that a native event tells of, where it tells that the
// window system changed the window's place or size; nothing otherwise.
std::optional<QSize> ReconfiguredSize(const QByteArray &eventType, void *message);
