/* A bottom panel: a dock window along the screen's bottom edge that reserves its height there
 * (_NET_WM_STRUT_PARTIAL), as taskbars do. Stays up until killed. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: bottompanel HEIGHT\n");
        return 2;
    }
    const int height = atoi(argv[1]);
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "bottompanel: cannot open display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int screenHeight = DisplayHeight(display, screen);
    const Window panel = XCreateSimpleWindow(display, RootWindow(display, screen), 0,
                                             screenHeight - height, (unsigned)width,
                                             (unsigned)height, 0, 0, 0x808080);
    XStoreName(display, panel, "bottompanel");

    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, (const unsigned char *)&dock, 1);
    /* left, right, top, bottom, then the start and end of each edge's span */
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace, (const unsigned char *)strut, 12);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL,
                    32, PropModeReplace, (const unsigned char *)strut, 4);
    XMapWindow(display, panel);
    XFlush(display);
    for (;;)
        pause();
}
