#include "platform/x11/announcedworkarea.h"

#include "platform/x11/x11connection.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A root window property of 32-bit cardinals, at least `count` of them.
const std::uint32_t *Cardinals(const X11Reply<xcb_get_property_reply_t> &reply, int count)
{
    if (!reply || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < count * int(sizeof(std::uint32_t)))
        return nullptr;
    return static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
}

enum Name { CurrentDesktop, WorkArea, DesktopGeometry, Supported, DesktopViewport, NameCount };

constexpr std::array<const char *, NameCount> Names{
    "_NET_CURRENT_DESKTOP", "_NET_WORKAREA", "_NET_DESKTOP_GEOMETRY", "_NET_SUPPORTED",
    "_NET_DESKTOP_VIEWPORT"};

// The work areas of this many desktops are read; a later desktop is read as the first.
constexpr std::uint32_t DesktopsRead = 64;

} // namespace

std::optional<AnnouncedWorkArea> ReadAnnouncedWorkArea()
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = RootWindow(connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    // Every request is sent before any answer is waited for: two round trips in all, since
    // placing a window asks this more than once.
    std::array<xcb_intern_atom_cookie_t, NameCount> atomCookies{};
    for (int name = 0; name < NameCount; ++name)
        atomCookies[name] = xcb_intern_atom(connection, 0,
                                            std::uint16_t(std::strlen(Names[name])),
                                            Names[name]);
    std::array<xcb_atom_t, NameCount> atoms{};
    for (int name = 0; name < NameCount; ++name) {
        const X11Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, atomCookies[name], nullptr));
        atoms[name] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    const auto ask = [&](Name name, xcb_atom_t type, std::uint32_t length) {
        return xcb_get_property(connection, 0, root, atoms[name], type, 0, length);
    };
    const auto reply = [&](xcb_get_property_cookie_t cookie) {
        return X11Reply<xcb_get_property_reply_t>(
            xcb_get_property_reply(connection, cookie, nullptr));
    };
    const auto desktopCookie = ask(CurrentDesktop, XCB_ATOM_CARDINAL, 1);
    const auto workAreaCookie = ask(WorkArea, XCB_ATOM_CARDINAL, 4 * DesktopsRead);
    const auto sizeCookie = ask(DesktopGeometry, XCB_ATOM_CARDINAL, 2);
    const auto supportedCookie = ask(Supported, XCB_ATOM_ATOM, 1024);
    const auto desktopReply = reply(desktopCookie);
    const auto workAreaReply = reply(workAreaCookie);
    const auto sizeReply = reply(sizeCookie);
    const auto supported = reply(supportedCookie);

    const std::uint32_t *desktopValue = Cardinals(desktopReply, 1);
    const std::uint32_t desktop = desktopValue ? *desktopValue : 0;
    // Four cardinals for each desktop; a window manager that announces one area for all of them
    // is read for the first.
    const std::uint32_t *workArea = desktop < DesktopsRead
        ? Cardinals(workAreaReply, 4 * int(desktop + 1))
        : nullptr;
    if (!workArea)
        workArea = Cardinals(workAreaReply, 4);
    else
        workArea += 4 * desktop;
    const std::uint32_t *desktopSize = Cardinals(sizeReply, 2);
    if (!workArea || !desktopSize)
        return std::nullopt;

    bool largeDesktops = false;
    if (supported && supported->format == 32) {
        const auto *supportedAtoms =
            static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
        const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
        largeDesktops = std::find(supportedAtoms, supportedAtoms + count, atoms[DesktopViewport])
            != supportedAtoms + count;
    }
    return AnnouncedWorkArea{QRect(int(workArea[0]), int(workArea[1]), int(workArea[2]),
                                   int(workArea[3])),
                             QSize(int(desktopSize[0]), int(desktopSize[1])),
                             QSize(screen->width_in_pixels, screen->height_in_pixels),
                             largeDesktops};
}
