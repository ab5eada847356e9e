#pragma once

#include <QPushButton>

class QPainter;

// A push button that answers the keyboard as a Windows button does: Return and keypad Enter press
// the button that holds the focus, as Space does, and the focus shows as a dotted rectangle
// inside the button. The widget styles draw only a faint outline there, or nothing, and leave
// Return to a dialog's default button, which this window does not have.
class WindowsButton : public QPushButton
{
    Q_OBJECT

public:
    explicit WindowsButton(const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The dotted rectangle, when the button holds the focus.
    void drawFocusMark(QPainter &painter) const;
};
