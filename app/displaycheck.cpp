#include "app/displaycheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>

#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

std::string SessionPlatform(std::string_view platformVariable, bool platformArgument,
                            std::string_view waylandDisplay, std::string_view display,
                            bool (*waylandPluginInstalled)(),
                            bool (*offersLayerShell)(std::string_view waylandDisplay))
{
    if (!platformVariable.empty() || platformArgument || waylandDisplay.empty())
        return {};
    if (offersLayerShell && waylandPluginInstalled() && offersLayerShell(waylandDisplay))
        return "wayland";
    if (!display.empty())
        return "xcb";
    return {};
}

std::optional<std::string> WaylandProblem(std::string_view platformVariable,
                                          bool platformArgument, std::string_view waylandDisplay,
                                          std::string_view display,
                                          bool (*waylandPluginInstalled)(),
                                          bool (*canConnect)(std::string_view waylandDisplay),
                                          bool (*offersLayerShell)(std::string_view waylandDisplay))
{
    const bool waylandChosen = platformVariable.starts_with("wayland");
    if (platformArgument || (!platformVariable.empty() && !waylandChosen)
        || waylandDisplay.empty() || !display.empty())
        return std::nullopt;
    if (!waylandPluginInstalled())
        return "vorure: no X display (DISPLAY is not set, no XWayland) and no Wayland platform "
               "plugin for Qt (qt6-wayland): nothing can show the date";
    if (!canConnect(waylandDisplay))
        return "vorure: no X display and cannot connect to Wayland display "
            + std::string(waylandDisplay);
    if (offersLayerShell && !offersLayerShell(waylandDisplay))
        return "vorure: no X display (DISPLAY is not set, no XWayland) and the compositor offers "
               "no layer-shell (zwlr_layer_shell_v1) to keep the date in its corner";
    return std::nullopt;
}

bool WaylandPlatformPluginInstalled()
{
    // Before the application object exists, Qt's plugin folders are the installed one and those
    // in QT_PLUGIN_PATH.
    // The names are compared by hand: a name filter would load Qt's regular expressions and
    // PCRE2 into the process for good, half a megabyte for one look at a folder.
    const QStringList folders = QCoreApplication::libraryPaths();
    for (const QString &folder : folders) {
        QDirIterator platforms(folder + QStringLiteral("/platforms"), QDir::Files);
        while (platforms.hasNext()) {
            const QString name = platforms.nextFileInfo().fileName();
            if (name.startsWith(u"libqwayland") && name.endsWith(u".so"))
                return true;
        }
    }
    return false;
}

bool CanConnectWaylandDisplay(std::string_view waylandDisplay)
{
    std::string path(waylandDisplay);
    if (!path.starts_with('/')) {
        const char *runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
        if (!runtimeFolder || !*runtimeFolder)
            return false;
        path = std::string(runtimeFolder) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return false;
    const bool connected =
        ::connect(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(socketFd);
    return connected;
}
