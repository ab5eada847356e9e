#pragma once

#include <optional>
#include <string>
#include <string_view>

// Why the desktop windows cannot be shown, as one line for the terminal, or nothing. Qt's X11
// platform aborts the process when it finds no X server, after a hint to reinstall; the program
// says what is wrong itself first. Only X11 is checked: a platform chosen otherwise (by
// QT_QPA_PLATFORM, by -platform or by a Wayland session) reports its own problems.
std::optional<std::string> DisplayProblem(std::string_view platformVariable,
                                          bool platformArgument, std::string_view waylandDisplay,
                                          std::string_view display,
                                          bool (*canOpenDisplay)(const char *displayName));

// The Qt platform the program runs on in a Wayland session, where nobody chose one (neither
// QT_QPA_PLATFORM nor -platform): "wayland" where its windows can be native layer surfaces that
// the compositor keeps in their corner (offersLayerShell, null in a build without that path,
// says the compositor offers it, and waylandPluginInstalled that Qt's Wayland plugin is
// installed); otherwise "xcb" where XWayland is there, since a Wayland client cannot place an
// ordinary window; otherwise nothing, and Qt chooses. The plugin's folders are looked at only in
// a Wayland session of such a build.
std::string SessionPlatform(std::string_view platformVariable, bool platformArgument,
                            std::string_view waylandDisplay, std::string_view display,
                            bool (*waylandPluginInstalled)(),
                            bool (*offersLayerShell)(std::string_view waylandDisplay));

// Why nothing can show the windows in a Wayland session without an X display, as one line for
// the terminal, or nothing. Without DISPLAY the program cannot run on XWayland, and Qt, left to
// choose, tries its Wayland platform: where that plugin is not installed, or the compositor does
// not answer, Qt aborts the process. Where this build can keep its windows in their corner as
// layer surfaces (offersLayerShell is not null), a compositor without layer-shell could show
// them only where it likes, which is no place for the strip. Applies when no platform is chosen
// or Wayland is; the plugin's folders are looked at only then.
std::optional<std::string> WaylandProblem(std::string_view platformVariable,
                                          bool platformArgument, std::string_view waylandDisplay,
                                          std::string_view display,
                                          bool (*waylandPluginInstalled)(),
                                          bool (*canConnect)(std::string_view waylandDisplay),
                                          bool (*offersLayerShell)(std::string_view waylandDisplay));

// Whether Qt's Wayland platform plugin is in one of the folders Qt looks for plugins in.
bool WaylandPlatformPluginInstalled();

// Whether a Wayland compositor answers at the given display name (as WAYLAND_DISPLAY holds it: a
// socket in XDG_RUNTIME_DIR, or a path).
bool CanConnectWaylandDisplay(std::string_view waylandDisplay);
