#include "ui/programicon.h"

#include <QPainter>
#include <QPainterPath>

QImage ProgramIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on the 64-unit grid of the SVG.
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);

    painter.setBrush(QColor(0x5b, 0x2c, 0x1f));
    painter.drawRoundedRect(QRectF(5, 8, 54, 52), 6, 6);
    painter.setBrush(QColor(0xfb, 0xf6, 0xea));
    painter.drawRoundedRect(QRectF(7, 10, 50, 48), 5, 5);

    QPainterPath binding;
    binding.addRoundedRect(QRectF(7, 10, 50, 14 + 10), 5, 5);
    QPainterPath bindingTop;
    bindingTop.addRect(QRectF(7, 10, 50, 14));
    painter.setBrush(QColor(0xc8, 0x34, 0x2b));
    painter.drawPath(binding.intersected(bindingTop));

    painter.setBrush(QColor(0x3b, 0x3b, 0x3b));
    painter.drawRoundedRect(QRectF(17, 3, 6, 13), 3, 3);
    painter.drawRoundedRect(QRectF(41, 3, 6, 13), 3, 3);

    painter.setBrush(QColor(0xd9, 0x34, 0x2b));
    painter.drawEllipse(QPointF(32, 41), 11, 11);
    painter.setBrush(QColor(0xc9, 0xbf, 0xa8));
    painter.drawRoundedRect(QRectF(13, 54, 38, 2), 1, 1);
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48})
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return icon;
}
