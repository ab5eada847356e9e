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

std::optional<CornerKeeper::ScreenLook> CornerKeeper::lookAtScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const auto announced = ReadAnnouncedWorkArea();
    return ScreenLook{AreaOfScreen(*screen, announced),
                      announced ? announced->desktopSize : QSize()};
}

PlacementBasis CornerKeeper::basis(const std::optional<ScreenLook> &screen) const
{
    PlacementBasis basis;
    if (screen) {
        basis.screenGeometry = screen->area.geometry;
        basis.workArea = screen->area.workArea;
        basis.logicalDpi = screen->area.logicalDpi;
        basis.devicePixelRatio = screen->area.devicePixelRatio;
        basis.announcedDesktop = screen->announcedDesktop;
    }
    // The windows kept in a corner have a fixed size: the one the program gives them. A size
    // the window manager imposes (sway's smallest floating window) is no reason to move.
    basis.clientSize = m_window->minimumSize();
    // The whole frame: a window manager that keeps the frame's top where it is while it redraws
    // the title bar at another height (mutter after a change of scale) moves the window's bottom
    // edge off the corner.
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
    const auto screen = lookAtScreen();
    if (m_rule.shouldPlace(basis(screen)) && screen)
        MoveToCorner(m_window, m_frame, screen->area);
}

void CornerKeeper::placeAnew()
{
    m_rule = PlacementRule();
    place();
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
    const auto screen = lookAtScreen();
    if (m_rule.shouldPlace(basis(screen))) {
        if (screen)
            MoveToCorner(m_window, m_frame, screen->area);
        return;
    }
    const std::optional<QPoint> granted = MappedClientEnd(m_window);
    if (!screen || !granted)
        return;
    const QPoint wanted = PlaceInCorner(m_window->size(), m_frame, screen->area).deviceEnd;
    if (m_rule.shouldCorrect(wanted, *granted))
        MoveToCorner(m_window, m_frame, screen->area);
}
