#pragma once

class QWidget;

// Keeps a top-level window out of the taskbar and the pager. Qt::Tool alone is not enough for
// every window manager, so the EWMH state is set before the window is first mapped. Does nothing
// on platforms other than X11.
void KeepOutOfTaskbarAndPager(QWidget *window);
