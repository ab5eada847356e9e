#pragma once

// Whether an X server answers at the given display name (as DISPLAY holds it), asked on a
// connection of its own before Qt is started: Qt's X11 platform aborts without one.
bool CanOpenX11Display(const char *displayName);

// Sends what the application has asked of its X server now, not when Qt next handles an X event;
// nothing off X11.
void FlushX11Requests();
