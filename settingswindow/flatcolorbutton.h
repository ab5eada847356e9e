#pragma once

#include "settingswindow/windowsbutton.h"

// A push button painted flat in its palette's button colour, as a Windows button with a back
// colour is: raised or sunken edges, a dotted rectangle when it holds the focus. The widget
// styles shade the colour into a gradient, so the button would not show the colour it was given.
class FlatColorButton : public WindowsButton
{
    Q_OBJECT

public:
    FlatColorButton(const QString &text, const QColor &color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
