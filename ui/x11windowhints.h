#pragma once

class QWidget;

// Keeps a top-level window out of the taskbar and the pager. Qt::Tool alone is not enough for
// every window manager, so the EWMH state is set before the window is first mapped. Does nothing
// on platforms other than X11.
void KeepOutOfTaskbarAndPager(QWidget *window);

// Takes back a request for the user's attention that a window manager put on a window which was
// shown without taking the focus (KWin flags such windows). Does nothing on platforms other than
// X11.
void WithdrawAttentionRequest(QWidget *window);
