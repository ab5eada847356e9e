#pragma once

#include "strip/autostartentry.h"

#include <QLatin1String>
#include <QMenu>

#include <chrono>
#include <optional>

class QAction;

namespace ObjectName {
// The strip's menu on the right button, its 日付をコピー submenu and its items.
inline constexpr QLatin1String StripMenu("StripMenu");
inline constexpr QLatin1String CopyMenu("CopyMenu");
inline constexpr QLatin1String CopyAction("CopyAction"); // every item of the submenu
inline constexpr QLatin1String CalendarAction("CalendarAction");
inline constexpr QLatin1String SettingsAction("SettingsAction");
inline constexpr QLatin1String AutostartAction("AutostartAction");
inline constexpr QLatin1String ExitAction("ExitAction");
} // namespace ObjectName

// The strip's menu: 日付をコピー ▸ (one item per form of the date, each showing the text it
// copies), カレンダー…, 設定…, ログイン時に起動 (checked while the autostart entry is there) and 終了.
class StripMenu : public QMenu
{
    Q_OBJECT

public:
    explicit StripMenu(QWidget *parent = nullptr);

    // Fills the copy items with the forms of date (none when the calendar cannot name it) and
    // shows the state of the autostart entry; done each time before the menu opens.
    void prepare(std::optional<std::chrono::year_month_day> date, AutostartEntry::State autostart);

signals:
    void copyRequested(const QString &text);
    void calendarRequested();
    void settingsRequested();
    void autostartRequested(bool on);
    void exitRequested();

private:
    QMenu *m_copyMenu = nullptr;
    QAction *m_calendarAction = nullptr;
    QAction *m_autostartAction = nullptr;
};
