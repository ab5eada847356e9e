#include "settingswindow/flatcolorbutton.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

FlatColorButton::FlatColorButton(const QString &text, const QColor &color, QWidget *parent)
    : WindowsButton(text, parent)
{
    QPalette buttonPalette = palette();
    buttonPalette.setColor(QPalette::Button, color);
    setPalette(buttonPalette);
}

void FlatColorButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool sunken = isDown() || isChecked();
    const QBrush face = palette().brush(QPalette::Button);
    qDrawWinButton(&painter, rect(), palette(), sunken, &face);

    // Pressed, the caption moves with the face, down and to the right.
    const QRect inside = rect().adjusted(2, 2, -2, -2).translated(sunken ? QPoint(1, 1) : QPoint());
    style()->drawItemText(&painter, inside, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::ButtonText);

    drawFocusMark(painter);
}
