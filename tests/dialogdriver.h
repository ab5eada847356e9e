#pragma once

// Drives the modal dialogs that product code opens and waits on.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <functional>

// Plays the user at the modal dialog once it is open.
inline void WhenDialogOpens(std::function<void(QDialog *)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        // A check that fails returns early; whatever is open must not stay open and hang the test
        // until the watchdog ends it.
        const auto closeLeftOpen = qScopeGuard([modal] {
            if (!modal || !modal->isVisible())
                return;
            if (auto *dialog = qobject_cast<QDialog *>(modal.data()))
                dialog->reject();
            else
                modal->close();
        });
        auto *dialog = qobject_cast<QDialog *>(modal.data());
        QVERIFY(dialog);
        act(dialog);
    });
}
