#include "ui/programicondrawing.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

// The drawing, back to front, on a 64-unit grid.
struct Shape
{
    enum class Kind { RoundedRect, RoundedTop, Circle };
    Kind kind;
    QRectF rect;
    qreal radius;
    QRgb color;
};

constexpr qreal GridSize = 64;

constexpr std::array Drawing{
    Shape{Shape::Kind::RoundedRect, QRectF(5, 8, 54, 52), 6, 0xff5b2c1f},  // the leaf's edge
    Shape{Shape::Kind::RoundedRect, QRectF(7, 10, 50, 48), 5, 0xfffbf6ea}, // the paper
    Shape{Shape::Kind::RoundedTop, QRectF(7, 10, 50, 14), 5, 0xffc8342b},  // the binding
    Shape{Shape::Kind::RoundedRect, QRectF(17, 3, 6, 13), 3, 0xff3b3b3b},  // two rings
    Shape{Shape::Kind::RoundedRect, QRectF(41, 3, 6, 13), 3, 0xff3b3b3b},
    Shape{Shape::Kind::Circle, QRectF(21, 30, 22, 22), 11, 0xffd9342b},   // the sun
    Shape{Shape::Kind::RoundedRect, QRectF(13, 54, 38, 2), 1, 0xffc9bfa8}, // a line of text
};

QString Number(qreal value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

QImage ProgramIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / GridSize, size / GridSize);
    painter.setPen(Qt::NoPen);
    for (const Shape &shape : Drawing) {
        painter.setBrush(QColor::fromRgba(shape.color));
        switch (shape.kind) {
        case Shape::Kind::RoundedRect:
            painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
            break;
        case Shape::Kind::RoundedTop: {
            // Rounded at the top only: a rounded rectangle reaching further down, cut off.
            QPainterPath rounded;
            rounded.addRoundedRect(shape.rect.adjusted(0, 0, 0, 2 * shape.radius), shape.radius,
                                   shape.radius);
            QPainterPath cut;
            cut.addRect(shape.rect);
            painter.drawPath(rounded.intersected(cut));
            break;
        }
        case Shape::Kind::Circle:
            painter.drawEllipse(shape.rect);
            break;
        }
    }
    return image;
}

QByteArray ProgramIconSvg()
{
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
        "viewBox=\"0 0 64 64\">\n"
        "  <title>vorure</title>\n");
    for (const Shape &shape : Drawing) {
        const QRectF &r = shape.rect;
        const QString fill = QColor::fromRgba(shape.color).name();
        switch (shape.kind) {
        case Shape::Kind::RoundedRect:
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                                  "fill=\"%6\"/>\n")
                       .arg(Number(r.x()), Number(r.y()), Number(r.width()), Number(r.height()),
                            Number(shape.radius), fill);
            break;
        case Shape::Kind::RoundedTop:
            svg += QStringLiteral("  <path d=\"M%1 %2a%3 %3 0 0 1 %3-%3h%4a%3 %3 0 0 1 %3 %3v%5H%1z\" "
                                  "fill=\"%6\"/>\n")
                       .arg(Number(r.x()), Number(r.y() + shape.radius), Number(shape.radius),
                            Number(r.width() - 2 * shape.radius), Number(r.height() - shape.radius),
                            fill);
            break;
        case Shape::Kind::Circle:
            svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
                       .arg(Number(r.center().x()), Number(r.center().y()), Number(shape.radius),
                            fill);
            break;
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}
