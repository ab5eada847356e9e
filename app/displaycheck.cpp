#include "app/displaycheck.h"

std::optional<std::string> DisplayProblem(std::string_view platformVariable,
                                          bool platformArgument, std::string_view waylandDisplay,
                                          std::string_view display,
                                          bool (*canOpenDisplay)(const char *displayName))
{
    const bool x11Chosen = platformVariable.starts_with("xcb");
    if (platformArgument || (!platformVariable.empty() && !x11Chosen)
        || (!x11Chosen && !waylandDisplay.empty()))
        return std::nullopt;
    if (display.empty())
        return "vorure: no X display: DISPLAY is not set";
    const std::string name(display);
    if (!canOpenDisplay(name.c_str()))
        return "vorure: cannot open display " + name;
    return std::nullopt;
}
