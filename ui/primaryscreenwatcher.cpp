#include "ui/primaryscreenwatcher.h"

#include <QGuiApplication>
#include <QScreen>

PrimaryScreenWatcher::PrimaryScreenWatcher(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen *screen) {
        watch(screen);
        tellOnce();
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
    connect(screen, &QScreen::geometryChanged, this, &PrimaryScreenWatcher::tellOnce);
    connect(screen, &QScreen::availableGeometryChanged, this, &PrimaryScreenWatcher::tellOnce);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &PrimaryScreenWatcher::tellOnce);
}

void PrimaryScreenWatcher::tellOnce()
{
    if (m_tellPending)
        return;
    m_tellPending = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_tellPending = false;
                emit changed();
            },
            Qt::QueuedConnection);
}
