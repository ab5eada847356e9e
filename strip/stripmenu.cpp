#include "strip/stripmenu.h"

#include "datetext/datetextforms.h"

#include <QAction>

StripMenu::StripMenu(QWidget *parent)
    : QMenu(parent)
    , m_copyMenu(new QMenu(QStringLiteral("日付をコピー(&C)"), this))
{
    setObjectName(ObjectName::StripMenu);
    // A window title of its own, so that tools watching the display can tell it.
    setWindowTitle(QStringLiteral("日付メニュー"));
    setToolTipsVisible(true);
    m_copyMenu->setObjectName(ObjectName::CopyMenu);
    m_copyMenu->setWindowTitle(QStringLiteral("日付をコピー"));
    addMenu(m_copyMenu);

    m_calendarAction = addAction(QStringLiteral("カレンダー(&K)…"), this, &StripMenu::calendarRequested);
    m_calendarAction->setObjectName(ObjectName::CalendarAction);
    QAction *settings = addAction(QStringLiteral("設定(&S)…"), this, &StripMenu::settingsRequested);
    settings->setObjectName(ObjectName::SettingsAction);
    addSeparator();
    m_autostartAction = addAction(QStringLiteral("ログイン時に起動(&L)"));
    m_autostartAction->setObjectName(ObjectName::AutostartAction);
    m_autostartAction->setCheckable(true);
    connect(m_autostartAction, &QAction::triggered, this, &StripMenu::autostartRequested);
    addSeparator();
    QAction *exit = addAction(QStringLiteral("終了(&X)"), this, &StripMenu::exitRequested);
    exit->setObjectName(ObjectName::ExitAction);
}

void StripMenu::prepare(std::optional<std::chrono::year_month_day> date,
                        AutostartEntry::State autostart)
{
    m_copyMenu->clear();
    if (date) {
        for (const std::string &copy : CopyTexts(*date)) {
            const QString text = QString::fromStdString(copy);
            QAction *action = m_copyMenu->addAction(text, this,
                                                    [this, text] { emit copyRequested(text); });
            action->setObjectName(ObjectName::CopyAction);
        }
    }
    m_copyMenu->menuAction()->setEnabled(date.has_value());
    m_calendarAction->setEnabled(date.has_value());

    using State = AutostartEntry::State;
    m_autostartAction->setChecked(autostart == State::Ours || autostart == State::UsersOn);
    // The user's own entry is theirs to change.
    const bool users = autostart == State::UsersOn || autostart == State::UsersOff;
    m_autostartAction->setEnabled(!users);
    m_autostartAction->setText(users ? QStringLiteral("ログイン時に起動（利用者の設定）(&L)")
                                     : QStringLiteral("ログイン時に起動(&L)"));
    m_autostartAction->setToolTip(
        users ? QStringLiteral("自動起動の設定ファイル vorure.desktop は利用者が書いたものなので変更しません")
              : QString());
}
