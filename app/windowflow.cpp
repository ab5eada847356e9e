#include "app/windowflow.h"

#include "platform/x11/x11display.h"
#include "settingswindow/appearancechooser.h"
#include "settingswindow/settingswindow.h"
#include "strip/stripwindow.h"
#include "ui/savefailure.h"
#include "ui/translations.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSocketNotifier>

WindowFlow::WindowFlow(std::filesystem::path settingsFile,
                       std::unique_ptr<AppearanceChooser> chooser, QObject *parent)
    : QObject(parent)
    , m_settingsFile(std::move(settingsFile))
    , m_chooser(std::move(chooser))
{
}

WindowFlow::~WindowFlow()
{
    delete m_strip;
    delete m_settingsWindow;
}

void WindowFlow::showStrip()
{
    if (m_settingsWindow) {
        unloadSettingsWindow();
        // The strip never takes the focus: it goes back where it was.
        m_focusBeforeSettings.restore();
    }
    m_strip = new StripWindow(m_settingsFile);
    connect(m_strip, &StripWindow::settingsRequested, this, &WindowFlow::showSettingsWindow);
    // Nothing may stay behind without a window.
    connect(m_strip, &StripWindow::closedByWindowManager, this, [this] {
        unloadStrip();
        emit finished();
    });
    connect(m_strip, &StripWindow::exitRequested, this, [this] {
        unloadStrip();
        emit finished();
    });
    connect(m_strip, &StripWindow::rescaled, this, [this] {
        unloadStrip();
        showStrip();
    });
    m_strip->show();
}

ShownWindow WindowFlow::bringToFront()
{
    // Qt sends what is asked of the X server when it next handles an X event, and a request
    // from a second start may come while none is due.
    const auto sendNow = qScopeGuard([] { FlushX11Requests(); });
    if (m_strip) {
        m_strip->raise();
        return ShownWindow::Strip;
    }
    if (m_settingsWindow) {
        m_settingsWindow->raise();
        m_settingsWindow->activateWindow();
        // A font or colour dialog is modal over it: that is what the user was at.
        if (QWidget *dialog = QApplication::activeModalWidget(); dialog && dialog != m_settingsWindow) {
            dialog->raise();
            dialog->activateWindow();
        }
    }
    return ShownWindow::SettingsWindow;
}

void WindowFlow::answerShowRequests(int listener)
{
    if (listener < 0)
        return;
    auto *notifier = new QSocketNotifier(qintptr(listener), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, listener] {
        while (SingleInstance::answerShowRequest(listener, [this] { return bringToFront(); })) {
        }
    });
}

void WindowFlow::showSettingsWindow(std::error_code saveError)
{
    m_focusBeforeSettings.save();
    unloadStrip();
    // Only the settings window and its dialogs speak through Qt's translations; the strip that
    // runs all day does not carry them.
    if (!m_translationsInstalled) {
        InstallJapaneseTranslations(*QCoreApplication::instance());
        m_translationsInstalled = true;
    }
    m_settingsWindow = new SettingsWindow(m_settingsFile, *m_chooser);
    connect(m_settingsWindow, &SettingsWindow::confirmed, this, &WindowFlow::showStrip);
    connect(m_settingsWindow, &SettingsWindow::exitRequested, this, [this] {
        unloadSettingsWindow();
        emit finished();
    });
    m_settingsWindow->show();
    if (saveError)
        ShowSaveFailure(m_settingsWindow, m_settingsFile, saveError);
}

void WindowFlow::unloadStrip()
{
    if (!m_strip)
        return;
    // Called from the strip's own handler: hide now, destroy once the handler has returned.
    m_strip->disconnect(this);
    m_strip->hide();
    m_strip->deleteLater();
    m_strip = nullptr;
}

void WindowFlow::unloadSettingsWindow()
{
    if (!m_settingsWindow)
        return;
    m_settingsWindow->disconnect(this);
    m_settingsWindow->hide();
    m_settingsWindow->deleteLater();
    m_settingsWindow = nullptr;
}
