/* A window manager that counts how often clients move or resize their windows: each request is
 * one line on standard output, and so is each window it maps, with where the window is as it
 * comes to be mapped. With "centre" it has sway's policy for floating windows: it centres every
 * window it maps and puts a window back in the centre whenever its client asks to move or resize
 * it, saying so in a synthetic ConfigureNotify as ICCCM asks. With "grant" it maps and
 * configures windows as asked. With "hints" it grants as well, and when a client changes a
 * window's size hints it gives the window the size they allow, about its top-left corner, a
 * moment later: as KWin does with XWayland's windows, after the client has moved the window by
 * the size it had.
 * Usage: countingwm centre|grant|hints */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static void centre(Display *display, Window window, int width, int height)
{
    const int screen = DefaultScreen(display);
    XWindowChanges changes;
    changes.x = (DisplayWidth(display, screen) - width) / 2;
    changes.y = (DisplayHeight(display, screen) - height) / 2;
    changes.width = width;
    changes.height = height;
    XConfigureWindow(display, window, CWX | CWY | CWWidth | CWHeight, &changes);

    XEvent notify = {0};
    notify.xconfigure.type = ConfigureNotify;
    notify.xconfigure.event = window;
    notify.xconfigure.window = window;
    notify.xconfigure.x = changes.x;
    notify.xconfigure.y = changes.y;
    notify.xconfigure.width = width;
    notify.xconfigure.height = height;
    XSendEvent(display, window, False, StructureNotifyMask, &notify);
}

static void resizeToHints(Display *display, Window window)
{
    XSizeHints hints;
    long supplied = 0;
    XWindowAttributes attributes;
    if (!XGetWMNormalHints(display, window, &hints, &supplied)
        || !XGetWindowAttributes(display, window, &attributes))
        return;
    int width = attributes.width;
    int height = attributes.height;
    if (hints.flags & PMinSize) {
        width = width < hints.min_width ? hints.min_width : width;
        height = height < hints.min_height ? hints.min_height : height;
    }
    if ((hints.flags & PMaxSize) && hints.max_width > 0 && hints.max_height > 0) {
        width = width > hints.max_width ? hints.max_width : width;
        height = height > hints.max_height ? hints.max_height : height;
    }
    if (width != attributes.width || height != attributes.height) {
        printf("resize to hints 0x%lx %dx%d\n", window, width, height);
        XResizeWindow(display, window, (unsigned int)width, (unsigned int)height);
    }
}

int main(int argc, char **argv)
{
    if (argc != 2
        || (strcmp(argv[1], "centre") != 0 && strcmp(argv[1], "grant") != 0
            && strcmp(argv[1], "hints") != 0)) {
        fprintf(stderr, "usage: countingwm centre|grant|hints\n");
        return 2;
    }
    const int centring = strcmp(argv[1], "centre") == 0;
    const int hinting = strcmp(argv[1], "hints") == 0;
    Display *display = XOpenDisplay(NULL);
    if (!display)
        return 1;
    XSelectInput(display, DefaultRootWindow(display),
                 SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    setvbuf(stdout, NULL, _IOLBF, 0);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapRequest) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, event.xmaprequest.window, &attributes))
                continue;
            printf("map 0x%lx %d,%d %dx%d\n", event.xmaprequest.window, attributes.x, attributes.y,
                   attributes.width, attributes.height);
            if (centring)
                centre(display, event.xmaprequest.window, attributes.width, attributes.height);
            if (hinting)
                XSelectInput(display, event.xmaprequest.window, PropertyChangeMask);
            XMapWindow(display, event.xmaprequest.window);
        } else if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_NORMAL_HINTS) {
            /* Long enough for the client to have seen its move granted first. */
            usleep(300 * 1000);
            resizeToHints(display, event.xproperty.window);
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent *request = &event.xconfigurerequest;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, request->window, &attributes))
                continue;
            printf("configure request 0x%lx %d,%d\n", request->window, request->x, request->y);
            if (centring) {
                centre(display, request->window,
                       request->value_mask & CWWidth ? request->width : attributes.width,
                       request->value_mask & CWHeight ? request->height : attributes.height);
            } else {
                XWindowChanges changes;
                changes.x = request->x;
                changes.y = request->y;
                changes.width = request->width;
                changes.height = request->height;
                changes.border_width = request->border_width;
                changes.sibling = request->above;
                changes.stack_mode = request->detail;
                XConfigureWindow(display, request->window,
                                 (unsigned int)request->value_mask, &changes);
            }
        }
    }
}
