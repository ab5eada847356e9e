#pragma once

#include <string_view>
#include <thread>

// Whether the font configuration may be read while Qt starts. fontconfig reads the environment
// as it goes (HOME and XDG_CONFIG_HOME lead it to the user's own font settings), and the C
// library's getenv can skip a variable that another thread removes at that moment. Qt removes a
// launcher's startup identifier (DESKTOP_STARTUP_ID, XDG_ACTIVATION_TOKEN) from the environment
// as it connects, and so does GTK under Qt's GTK theme; any theme the user names is a plugin
// whose start is not known here.
bool CanReadFontsWhileQtStarts(std::string_view desktopStartupId,
                               std::string_view activationToken, bool platformThemeNamed);

// Reads the system's font configuration on a thread of its own while Qt connects to the display,
// which leaves the processor waiting on the X server and the session bus. The strip's first text
// needs that configuration, and reading it is the largest part of the start (several
// milliseconds of XML), so the strip is up that much sooner.
class FontConfigurationPreload
{
public:
    // Reads nothing where started is false: Qt then reads the configuration when it first
    // needs it, as it would anyway.
    explicit FontConfigurationPreload(bool started);
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload &) = delete;
    FontConfigurationPreload &operator=(const FontConfigurationPreload &) = delete;

    // Waits until the configuration is read; before anything of Qt's uses a font.
    void finish();

private:
    std::thread m_reader;
};
