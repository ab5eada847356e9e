#pragma once

#include <QObject>
#include <QPointer>

class QScreen;

// Tells when what a window is placed against changes: the primary screen itself (a monitor
// plugged in or out, docking), its size, its work area (a panel that appears, grows or goes)
// or its resolution.
class PrimaryScreenWatcher : public QObject
{
    Q_OBJECT

public:
    explicit PrimaryScreenWatcher(QObject *parent = nullptr);

signals:
    void changed();

private:
    void watch(QScreen *screen);

    QPointer<QScreen> m_screen;
};
