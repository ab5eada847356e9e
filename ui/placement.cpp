#include "ui/placement.h"

#include "platform/x11/nativemove.h"
#include "ui/twips.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Qt scales a window's position about its screen's top-left corner, which it keeps the same in
// logical and device pixels, and its size on its own, rounding each half up.
int ToDevice(int logical, int origin, qreal ratio)
{
    return origin + qRound((logical - origin) * ratio);
}

// The largest logical start of a window of the given logical length whose device end lies at or
// before deviceEnd.
int LogicalStartEndingBy(int deviceEnd, int length, int origin, qreal ratio)
{
    const int deviceLength = qRound(length * ratio);
    int start = origin + static_cast<int>(std::floor((deviceEnd - deviceLength - origin) / ratio))
        + 1;
    while (ToDevice(start, origin, ratio) + deviceLength > deviceEnd)
        --start;
    return start;
}

} // namespace

ScreenArea AreaOfScreen(const QScreen &screen)
{
    return AreaOfScreen(screen, ReadAnnouncedWorkArea());
}

ScreenArea AreaOfScreen(const QScreen &screen, const std::optional<AnnouncedWorkArea> &announced)
{
    ScreenArea area{screen.geometry(), screen.availableGeometry(), screen.logicalDotsPerInchY(),
                    screen.devicePixelRatio()};
    // Qt takes the announced work area for one in the X screen's pixels as it is.
    if (announced) {
        if (const auto device = WorkAreaInScreenPixels(*announced)) {
            const qreal ratio = area.devicePixelRatio > 0 ? area.devicePixelRatio : 1.0;
            area.workArea = DeviceToLogical(*device, area.geometry.topLeft(), ratio)
                                .intersected(area.geometry);
        }
    }
    return area;
}

std::optional<QRect> WorkAreaInScreenPixels(const AnnouncedWorkArea &announced)
{
    if (announced.largeDesktops || announced.desktopSize.isEmpty() || announced.rootSize.isEmpty()
        || announced.desktopSize == announced.rootSize)
        return std::nullopt;
    const qreal horizontal = qreal(announced.rootSize.width()) / announced.desktopSize.width();
    const qreal vertical = qreal(announced.rootSize.height()) / announced.desktopSize.height();
    const QRect &area = announced.workArea;
    // Each edge scaled on its own, so that an area reaching the desktop's edge reaches the
    // screen's.
    const int left = qRound(area.x() * horizontal);
    const int top = qRound(area.y() * vertical);
    const int right = qRound((area.x() + area.width()) * horizontal);
    const int bottom = qRound((area.y() + area.height()) * vertical);
    return QRect(left, top, right - left, bottom - top);
}

QRect DeviceToLogical(QRect device, QPoint origin, qreal ratio)
{
    // Each edge rounded towards the inside, so that the logical area never reaches beyond the
    // device one.
    const auto logical = [ratio](int edge, int start) { return (edge - start) / ratio; };
    const int left = origin.x() + int(std::ceil(logical(device.x(), origin.x())));
    const int top = origin.y() + int(std::ceil(logical(device.y(), origin.y())));
    const int right = origin.x() + int(std::floor(logical(device.right() + 1, origin.x())));
    const int bottom = origin.y() + int(std::floor(logical(device.bottom() + 1, origin.y())));
    return QRect(left, top, right - left, bottom - top);
}

CornerPlacement PlaceInCorner(QSize clientSize, QMargins deviceFrame, const ScreenArea &screen)
{
    const qreal ratio = screen.devicePixelRatio > 0 ? screen.devicePixelRatio : 1.0;
    const QPoint origin = screen.geometry.topLeft();
    // An empty or foreign work area (no window manager, a screen just added) leaves the screen.
    const QRect sharedArea = screen.workArea.intersected(screen.geometry);
    const QRect workArea = sharedArea.isEmpty() ? screen.geometry : sharedArea;

    const int screenRight = ToDevice(origin.x() + screen.geometry.width(), origin.x(), ratio);
    const int screenBottom = ToDevice(origin.y() + screen.geometry.height(), origin.y(), ratio);
    const int workRight = ToDevice(workArea.x() + workArea.width(), origin.x(), ratio);
    const int workBottom = ToDevice(workArea.y() + workArea.height(), origin.y(), ratio);
    // The gap is designed in twips of the screen the user sees: at 144 DPI, 40 device pixels.
    const int gap = TwipsToPixels(CornerGapTwips, screen.logicalDpi * ratio);
    // Where the client area's right and bottom edges go.
    const int clientRight = std::min(screenRight, workRight) - deviceFrame.right();
    const int clientBottom = std::min(screenBottom - gap, workBottom) - deviceFrame.bottom();

    return {QPoint(LogicalStartEndingBy(clientRight, clientSize.width(), origin.x(), ratio),
                   LogicalStartEndingBy(clientBottom, clientSize.height(), origin.y(), ratio)),
            QPoint(clientRight, clientBottom)};
}

void MoveToCorner(QWidget *window, QMargins deviceFrame, const ScreenArea &screen)
{
    const CornerPlacement placement = PlaceInCorner(window->size(), deviceFrame, screen);
    // Qt's logical position serves where the window system offers nothing finer, and until the
    // window shows: it is what the hints that window managers place new windows by hold.
    const bool shown = window->isVisible();
    if (!shown)
        window->setGeometry(QRect(placement.logical, window->size()));
    // Once shown, the window is only ever moved in device pixels: a logical move would round it
    // off its edges again.
    if (!AlignClientEnd(window, placement.deviceEnd) && shown)
        window->setGeometry(QRect(placement.logical, window->size()));
}
