#include "ui/placement.h"

#include "ui/twips.h"

#include <QScreen>

QPoint BottomRightPosition(QSize outerSize, const QRect &screenGeometry, int gapPixels)
{
    return {screenGeometry.x() + screenGeometry.width() - outerSize.width(),
            screenGeometry.y() + screenGeometry.height() - outerSize.height() - gapPixels};
}

QPoint BottomRightPosition(QSize outerSize, const QScreen &screen)
{
    // The whole screen, not the work area: the strip sits where it was designed to sit even
    // when a panel covers that corner.
    return BottomRightPosition(outerSize, screen.geometry(),
                               TwipsToPixels(CornerGapTwips, screen.logicalDotsPerInchY()));
}
