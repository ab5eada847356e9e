#include "calendar/calendarplacement.h"

#include <algorithm>
#include <array>

namespace {

// Moves value into [low, high], preferring low when the range is empty.
int Fit(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

QPoint CalendarPosition(const QRect &strip, const QSize &calendar, const QRect &workArea)
{
    const int width = calendar.width();
    const int height = calendar.height();
    const int alignedX = Fit(strip.right() + 1 - width, workArea.left(), workArea.right() + 1 - width);
    const int alignedY = Fit(strip.bottom() + 1 - height, workArea.top(),
                             workArea.bottom() + 1 - height);
    const std::array<QPoint, 4> candidates = {
        QPoint(alignedX, strip.top() - height), // above
        QPoint(alignedX, strip.bottom() + 1), // below
        QPoint(strip.left() - width, alignedY), // left
        QPoint(strip.right() + 1, alignedY), // right
    };
    for (const QPoint &candidate : candidates) {
        const QRect placed(candidate, calendar);
        if (workArea.contains(placed) && !placed.intersects(strip))
            return candidate;
    }
    return {alignedX, Fit(strip.top() - height, workArea.top(), workArea.bottom() + 1 - height)};
}
