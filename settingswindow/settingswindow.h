#pragma once

#include "settings/appearance.h"

#include <QWidget>

#include <filesystem>
#include <string_view>

class AppearanceChooser;
class CornerKeeper;
class QLabel;

// The settings window: a preview of the date text in the chosen font and colours, the font and
// colour choosers, and the way back to the strip or out of the program. Its object name, Form2,
// and those of its parts (ui/objectnames.h) follow the window design; tests and scripts look for
// them.
class SettingsWindow : public QWidget
{
    Q_OBJECT

public:
    SettingsWindow(std::filesystem::path settingsFile, AppearanceChooser &chooser,
                   QWidget *parent = nullptr);

    // The preview's font, the working copy that OK saves.
    const FontSettings &previewFont() const { return m_previewFont; }

signals:
    // OK: the font has been saved; the strip comes back.
    void confirmed();
    // The exit button, or the window manager closed the window: the program ends.
    void exitRequested();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // The five buttons, for connecting them to what they do.
    struct Buttons;

    void setUpWindow();
    void setUpPreview();
    // The buttons where the window design puts them, in its tab order, the font button focused.
    Buttons addButtons();
    void connectButtons(const Buttons &buttons);
    // The stored font and colours and today's date in the preview.
    void loadPreview();
    // Placed in the strip's corner before it first shows, and kept there.
    void keepInCorner();
    void setPreviewFont(const FontSettings &font);
    void setPreviewColor(QPalette::ColorRole role, std::int32_t oleColor);
    void chooseFont();
    void chooseColor(const ColorSetting &setting, QPalette::ColorRole role);
    void confirm();
    void placeInCorner();
    void followScreen();
    // A native window made anew at the screen's present scale, with all the window holds kept.
    void remakeNativeWindow();

    std::filesystem::path m_settingsFile;
    AppearanceChooser &m_chooser;
    QLabel *m_preview = nullptr;
    // The font as the window loaded it: OK stores what the user changed from it.
    FontSettings m_loadedFont;
    FontSettings m_previewFont;
    CornerKeeper *m_cornerKeeper = nullptr;
    bool m_anchored = false;
    // The primary screen's scale when the native window was made.
    qreal m_devicePixelRatio = 0.0;
    // The scale changed while a dialog of the window's was open: once it closes, the window is
    // made anew, also where the scale is back to its native window's.
    bool m_followWhenUnblocked = false;
    // The native window's size on the display as the window system last told it.
    QSize m_deviceSize;
};
