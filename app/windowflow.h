#pragma once

#include "app/singleinstance.h"
#include "platform/x11/inputfocus.h"
#include "settingswindow/settingswindow.h"
#include "strip/stripwindow.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <system_error>

class AppearanceChooser;

// Which of the two windows is loaded. At most one is at any time, and each load reads the
// settings file afresh; when neither is left, the program is done.
class WindowFlow : public QObject
{
    Q_OBJECT

public:
    WindowFlow(std::filesystem::path settingsFile, std::unique_ptr<AppearanceChooser> chooser,
               QObject *parent = nullptr);
    ~WindowFlow() override;

    void showStrip();

    // Brings whichever window is loaded to the front: the strip as it is shown, without the
    // focus; the settings window, or the dialog open over it, with the focus.
    ShownWindow bringToFront();

    // Answers the requests of second starts that come in on listener (see SingleInstance) with
    // bringToFront(). Costs nothing until one comes.
    void answerShowRequests(int listener);

    StripWindow *strip() const { return m_strip; }
    SettingsWindow *settingsWindow() const { return m_settingsWindow; }

signals:
    // No window is loaded any more.
    void finished();

private:
    void showSettingsWindow(std::error_code saveError);
    void unloadStrip();
    void unloadSettingsWindow();

    std::filesystem::path m_settingsFile;
    std::unique_ptr<AppearanceChooser> m_chooser;
    QPointer<StripWindow> m_strip;
    QPointer<SettingsWindow> m_settingsWindow;
    bool m_translationsInstalled = false;
    // Where the keyboard focus was before the settings window took it.
    SavedInputFocus m_focusBeforeSettings;
};
