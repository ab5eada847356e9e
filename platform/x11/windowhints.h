#pragma once

class QWidget;

// Tells the window manager, before a window is first mapped, that it is a desktop accessory: on
// every workspace (_NET_WM_DESKTOP all, sticky), out of the taskbar and the pager, and never to
// be given the keyboard focus. Qt puts the input hint of a window that accepts no focus to false
// but still offers WM_TAKE_FOCUS, which makes the window "globally active" in ICCCM's terms:
// window managers that go by the input model (wlroots' XWayland, labwc, icewm's Alt+Tab) then
// still focus and list it. Without that protocol it takes no input at all. Does nothing on
// platforms other than X11.
void MarkAsDesktopAccessory(QWidget *window);

// Takes back a request for the user's attention that a window manager put on a window which was
// shown without taking the focus (KWin flags such windows). Does nothing on platforms other than
// X11.
void WithdrawAttentionRequest(QWidget *window);
