/* A window manager with sway's policy for floating windows: it centres every window it maps and
 * puts a window back in the centre whenever its client asks to move or resize it, saying so in a
 * synthetic ConfigureNotify as ICCCM asks. Each request from a client is one line on standard
 * output, so a test can count how often a program moves its window.
 * Usage: centringwm */
#include <X11/Xlib.h>
#include <stdio.h>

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

int main(void)
{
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
            if (XGetWindowAttributes(display, event.xmaprequest.window, &attributes)) {
                centre(display, event.xmaprequest.window, attributes.width, attributes.height);
                XMapWindow(display, event.xmaprequest.window);
            }
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent *request = &event.xconfigurerequest;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, request->window, &attributes))
                continue;
            centre(display, request->window,
                   request->value_mask & CWWidth ? request->width : attributes.width,
                   request->value_mask & CWHeight ? request->height : attributes.height);
            printf("configure request 0x%lx\n", request->window);
        }
    }
}
