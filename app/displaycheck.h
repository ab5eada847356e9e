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
