#include "ui/primaryscreenwatcher.h"

#include <QGuiApplication>
#include <QScreen>

PrimaryScreenWatcher::PrimaryScreenWatcher(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen *screen) {
        watch(screen);
        emit changed();
    });
    watch(QGuiApplication::primaryScreen());
}

void PrimaryScreenWatcher::watch(QScreen *screen)
{
    if (m_screen)
        m_screen->disconnect(this);
    m_screen = screen;
    if (!screen)
        return;
    connect(screen, &QScreen::geometryChanged, this, &PrimaryScreenWatcher::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &PrimaryScreenWatcher::changed);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &PrimaryScreenWatcher::changed);
}
