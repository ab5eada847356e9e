#include "platform/x11/announcedworkarea.h"

#include "platform/x11/x11connection.h"

#include <algorithm>

namespace {

// A root window property of 32-bit cardinals, at least `count` of them.
const std::uint32_t *Cardinals(const X11Reply<xcb_get_property_reply_t> &reply, int count)
{
    if (!reply || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < count * int(sizeof(std::uint32_t)))
        return nullptr;
    return static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
}

} // namespace

std::optional<AnnouncedWorkArea> ReadAnnouncedWorkArea()
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = RootWindow(connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    const auto desktopReply = ReadProperty(connection, root,
                                           InternAtom(connection, "_NET_CURRENT_DESKTOP"),
                                           XCB_ATOM_CARDINAL, 1);
    const std::uint32_t *desktopValue = Cardinals(desktopReply, 1);
    const std::uint32_t desktop = desktopValue ? *desktopValue : 0;
    // Four cardinals for each desktop; a window manager that announces one area for all of them
    // is read for the first.
    const auto workAreaReply = ReadProperty(connection, root,
                                            InternAtom(connection, "_NET_WORKAREA"),
                                            XCB_ATOM_CARDINAL, 4 * (desktop + 1));
    const std::uint32_t *workArea = Cardinals(workAreaReply, 4 * int(desktop + 1));
    if (!workArea)
        workArea = Cardinals(workAreaReply, 4);
    else
        workArea += 4 * desktop;
    const auto sizeReply = ReadProperty(connection, root,
                                        InternAtom(connection, "_NET_DESKTOP_GEOMETRY"),
                                        XCB_ATOM_CARDINAL, 2);
    const std::uint32_t *desktopSize = Cardinals(sizeReply, 2);
    if (!workArea || !desktopSize)
        return std::nullopt;

    bool largeDesktops = false;
    const auto supported = ReadProperty(connection, root,
                                        InternAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM,
                                        1024);
    if (supported && supported->format == 32) {
        const auto *atoms =
            static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
        const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
        largeDesktops = std::find(atoms, atoms + count,
                                  InternAtom(connection, "_NET_DESKTOP_VIEWPORT"))
            != atoms + count;
    }
    return AnnouncedWorkArea{QRect(int(workArea[0]), int(workArea[1]), int(workArea[2]),
                                   int(workArea[3])),
                             QSize(int(desktopSize[0]), int(desktopSize[1])),
                             QSize(screen->width_in_pixels, screen->height_in_pixels),
                             largeDesktops};
}
