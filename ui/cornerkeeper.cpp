#include "ui/cornerkeeper.h"

#include "platform/x11/announcedworkarea.h"
#include "platform/x11/frameextents.h"
#include "platform/x11/nativemove.h"
#include "ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

CornerKeeper::CornerKeeper(QWidget *window, Frame frame)
    : QObject(window)
    , m_window(window)
    , m_measureFrame(frame == Frame::Measured)
{
}

PlacementBasis CornerKeeper::basis() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    PlacementBasis basis;
    if (screen) {
        const auto announced = ReadAnnouncedWorkArea();
        const ScreenArea area = AreaOfScreen(*screen, announced);
        basis.screenGeometry = area.geometry;
        basis.workArea = area.workArea;
        basis.logicalDpi = area.logicalDpi;
        basis.devicePixelRatio = area.devicePixelRatio;
        if (announced)
            basis.announcedDesktop = announced->desktopSize;
    }
    // The windows kept in a corner have a fixed size: the one the program gives them. A size
    // the window manager imposes (sway's smallest floating window) is no reason to move.
    basis.clientSize = m_window->minimumSize();
    basis.frame = m_frame;
    return basis;
}

bool CornerKeeper::anchorInCorner(CornerKeyboard keyboard)
{
    m_anchored = AnchorInCorner(m_window, keyboard);
    return m_anchored;
}

void CornerKeeper::place()
{
    if (m_anchored)
        return;
    if (m_rule.shouldPlace(basis()))
        MoveToCorner(m_window, m_frame);
}

void CornerKeeper::windowReconfigured()
{
    if (m_anchored || m_lookPending)
        return;
    m_lookPending = true;
    QTimer::singleShot(0, this, &CornerKeeper::reconsider);
}

void CornerKeeper::reconsider()
{
    m_lookPending = false;
    if (m_measureFrame)
        m_frame = MeasureFrameExtents(m_window).value_or(m_frame);
    const PlacementBasis now = basis();
    if (m_rule.shouldPlace(now)) {
        MoveToCorner(m_window, m_frame);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const std::optional<QPoint> granted = MappedClientEnd(m_window);
    if (!screen || !granted)
        return;
    const QPoint wanted = PlaceInCorner(m_window->size(), m_frame, AreaOfScreen(*screen)).deviceEnd;
    if (m_rule.shouldCorrect(wanted, *granted))
        MoveToCorner(m_window, m_frame);
}
