#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a dialog's outer top-left corner goes: centred over its parent's outer rectangle, then
// moved as little as needed to lie wholly within the available area. A dialog larger than that
// area keeps its top-left corner in it, so its title bar can be reached.
QPoint DialogOuterTopLeft(const QRect &parentFrame, QSize outerSize, const QRect &available);
