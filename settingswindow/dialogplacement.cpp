#include "settingswindow/dialogplacement.h"

#include <algorithm>

namespace {

int ClampedStart(int start, int length, int areaStart, int areaLength)
{
    return std::max(std::min(start, areaStart + areaLength - length), areaStart);
}

} // namespace

QPoint DialogOuterTopLeft(const QRect &parentFrame, QSize outerSize, const QRect &available)
{
    const QPoint centred = parentFrame.center()
        - QPoint((outerSize.width() - 1) / 2, (outerSize.height() - 1) / 2);
    return {ClampedStart(centred.x(), outerSize.width(), available.x(), available.width()),
            ClampedStart(centred.y(), outerSize.height(), available.y(), available.height())};
}
