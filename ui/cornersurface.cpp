#include "ui/cornersurface.h"

#include "ui/placement.h"
#include "ui/twips.h"

#ifdef VORURE_LAYER_SHELL
#include "platform/wayland/cornerlayersurface.h"
#include "platform/wayland/layershellprobe.h"
#endif

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

bool NativeCornersBuilt()
{
#ifdef VORURE_LAYER_SHELL
    return true;
#else
    return false;
#endif
}

bool NativeCornersAvailable(std::string_view waylandDisplay)
{
#ifdef VORURE_LAYER_SHELL
    return CompositorOffersLayerShell(waylandDisplay);
#else
    (void)waylandDisplay;
    return false;
#endif
}

QMargins CornerLayerMargins(qreal logicalDpi)
{
    return {0, 0, 0, TwipsToPixels(CornerGapTwips, logicalDpi)};
}

bool AnchorInCorner(QWidget *window, CornerKeyboard keyboard)
{
#ifdef VORURE_LAYER_SHELL
    // Qt names the platform by its plugin: "wayland", "wayland-egl".
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    // Asked on Qt's own connection: a connection of its own would cost the strip's start one
    // more connection to the compositor.
    const auto *wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    if (!wayland || !ConnectionOffersLayerShell(wayland->display()))
        return false;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    window->winId(); // the platform window, not shown yet, which the layer surface is made of
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
    handle->setScreen(screen);
    const CornerLayer layer{CornerLayerMargins(screen->logicalDotsPerInchY()),
                            keyboard == CornerKeyboard::OnDemand};
    MakeCornerLayerSurface(handle, layer);
    // A layer surface stays on the output it was made for: on another primary output (the old
    // one unplugged, say), the window is made anew there.
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, window,
                     [window, layer](QScreen *primary) {
                         QWindow *current = window->windowHandle();
                         if (!primary || !current)
                             return;
                         const bool shown = window->isVisible();
                         window->hide();
                         current->setScreen(primary);
                         MakeCornerLayerSurface(current, layer);
                         if (shown)
                             window->show();
                     });
    return true;
#else
    (void)window;
    (void)keyboard;
    return false;
#endif
}
