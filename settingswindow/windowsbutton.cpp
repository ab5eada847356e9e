#include "settingswindow/windowsbutton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

bool PressesLikeSpace(const QKeyEvent *event)
{
    const auto key = event->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The same key as Space, so that pressing and releasing it does what Space does: the button goes
// down while the key is held and is clicked when it comes up.
QKeyEvent AsSpace(const QKeyEvent *event)
{
    return QKeyEvent(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                     event->isAutoRepeat(), ushort(event->count()));
}

} // namespace

WindowsButton::WindowsButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void WindowsButton::keyPressEvent(QKeyEvent *event)
{
    if (!PressesLikeSpace(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    QKeyEvent space = AsSpace(event);
    QPushButton::keyPressEvent(&space);
    event->setAccepted(space.isAccepted());
}

void WindowsButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!PressesLikeSpace(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    QKeyEvent space = AsSpace(event);
    QPushButton::keyReleaseEvent(&space);
    event->setAccepted(space.isAccepted());
}

void WindowsButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's own focus outline would sit beside the dotted one.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
    drawFocusMark(painter);
}

void WindowsButton::drawFocusMark(QPainter &painter) const
{
    if (!hasFocus())
        return;
    QPen dotted(palette().color(QPalette::ButtonText), 0);
    dotted.setDashPattern({1.0, 1.0});
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(3, 3, -4, -4));
}
