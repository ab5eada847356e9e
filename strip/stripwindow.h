#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <system_error>

class CornerKeeper;
class MonthCalendar;
class QLabel;
class QTimer;
class StripMenu;

// The date strip: a borderless window holding only the date text, in the font and colours of
// the settings file, in the bottom-right corner of the screen. Its object name, Form1, and those
// of its parts (ui/objectnames.h) follow the window design; tests and scripts look for them.
class StripWindow : public QWidget
{
    Q_OBJECT

public:
    explicit StripWindow(std::filesystem::path settingsFile, QWidget *parent = nullptr);

    // Renews the date text. A text of another size (an era year that gains a digit) resizes
    // the window to it and places it in the corner again; otherwise nothing moves.
    void renewDateText();

signals:
    // The user double-clicked the text; both colours have been written back (saveError says
    // why they could not be) and the strip is ready to be unloaded.
    void settingsRequested(std::error_code saveError);
    // The window manager closed the strip (it offers no way to do so itself).
    void closedByWindowManager();
    // The user chose 終了 in the strip's menu.
    void exitRequested();
    // The primary screen's scale changed while the strip showed on X11, where the window keeps
    // its old size in device pixels: a strip made anew is to take its place.
    void rescaled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    // The Western date on hover, and the menu on the right button.
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void load();
    // A tick of either timer: the text, then the midnight aim again from the wall clock.
    void renewOnTime();
    void aimAtMidnight();
    // The window takes the label's size, as far as the screen allows, and its place in the
    // corner, as at load.
    void fitToText();
    void placeInCorner();
    // The primary screen changed: the window fits and places itself anew, or asks to be made
    // anew where the scale changed.
    void followScreen();
    // What a double-click does, and 設定… in the menu.
    void requestSettings();
    // The menu, built when first wanted, and what its items do.
    void showMenu(const QPoint &globalPosition);
    void copyToClipboard(const QString &text);
    void showCalendar();
    void placeCalendar();
    void setAutostart(bool on);
    // At midnight an open tooltip and calendar move on to the new day.
    void followDateInPopups();

    std::filesystem::path m_settingsFile;
    QLabel *m_label = nullptr;
    QTimer *m_minuteTimer = nullptr;
    QTimer *m_midnightTimer = nullptr;
    CornerKeeper *m_cornerKeeper = nullptr;
    bool m_anchored = false;
    // The scale the window was last fitted at.
    qreal m_devicePixelRatio = 0.0;
    std::int32_t m_backColor = 0;
    std::int32_t m_foreColor = 0;
    StripMenu *m_menu = nullptr;
    QPointer<MonthCalendar> m_calendar;
};
