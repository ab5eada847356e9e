#pragma once

#include <cstdint>

// The keyboard focus as it was before one of our windows took it. Window managers give the
// focus back when that window goes; without a window manager the X server hands it to the root
// window, where typing goes nowhere, so then it is given back here. Does nothing where the
// window system is not X11 or a window manager runs.
class SavedInputFocus
{
public:
    // Remembers the window that holds the focus now.
    void save();
    // Gives the focus back to that window if it went nowhere and the window is still shown.
    void restore();

private:
    std::uint32_t m_window = 0;
};
