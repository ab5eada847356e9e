#pragma once

#include <QObject>
#include <QPointer>

class QScreen;

// Tells when what a window is placed against changes: the primary screen itself (a monitor
// plugged in or out, docking), its size, its work area (a panel that appears, grows or goes)
// or its resolution. Told once the change is whole: Qt tells of a new scale before it gives the
// screen its new logical geometry, and a window placed in between would be placed by the old.
class PrimaryScreenWatcher : public QObject
{
    Q_OBJECT

public:
    explicit PrimaryScreenWatcher(QObject *parent = nullptr);

signals:
    void changed();

private:
    void watch(QScreen *screen);
    // One `changed` for all that Qt tells of at once, after the last of it.
    void tellOnce();

    QPointer<QScreen> m_screen;
    bool m_tellPending = false;
};
