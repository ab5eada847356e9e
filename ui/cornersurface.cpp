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
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        || !NativeCornersAvailable(qgetenv("WAYLAND_DISPLAY").toStdString()))
        return false;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    window->winId(); // the platform window, not shown yet, which the layer surface is made of
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
    handle->setScreen(screen);
    MakeCornerLayerSurface(handle, {CornerLayerMargins(screen->logicalDotsPerInchY()),
                                    keyboard == CornerKeyboard::OnDemand});
    return true;
#else
    (void)window;
    (void)keyboard;
    return false;
#endif
}
