#pragma once

#include "ui/cornersurface.h"
#include "ui/placement.h"
#include "ui/placementrule.h"

#include <QMargins>
#include <QObject>
#include <QSize>

#include <optional>

class QWidget;

// Keeps a top-level window in the primary screen's corner by the placement rule: placed when
// what its place is worked out from changes, corrected at most once where the window manager
// puts it elsewhere, and otherwise left where the window manager keeps it.
class CornerKeeper : public QObject
{
    Q_OBJECT

public:
    enum class Frame { None, Measured };

    // With Frame::Measured the window's frame is measured whenever the window system reports a
    // change, and the window is placed by its outer size.
    CornerKeeper(QWidget *window, Frame frame);

    // Before the window first shows: where the compositor can keep the window in the corner
    // itself (a layer surface), has it do so; the keeper then never places the window. Returns
    // whether that is so.
    bool anchorInCorner(CornerKeyboard keyboard);

    // The frame expected before the window first shows, in device pixels.
    void setFrame(QMargins deviceFrame) { m_frame = deviceFrame; }

    // Places the window at once where what its place depends on has changed (its size, the
    // screen); does nothing otherwise.
    void place();

    // The window was given a new native window: it is placed, and corrected, as a new window is.
    void placeAnew();

    // The window system changed the window's place, size or frame. Looked at once the events
    // at hand are handled, so that a burst of them costs one look.
    void windowReconfigured();

private:
    // The primary screen as placing sees it, read once for each decision: the window manager's
    // announcement takes round trips to the X server.
    struct ScreenLook
    {
        ScreenArea area;
        QSize announcedDesktop;
    };
    static std::optional<ScreenLook> lookAtScreen();

    void reconsider();
    PlacementBasis basis(const std::optional<ScreenLook> &screen) const;

    QWidget *m_window;
    bool m_measureFrame;
    QMargins m_frame;
    PlacementRule m_rule;
    bool m_lookPending = false;
    bool m_anchored = false;
};
