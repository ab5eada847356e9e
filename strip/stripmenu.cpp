#include "strip/stripmenu.h"

#include "datetext/datetextforms.h"
#include "ui/texts.h"

#include <QAction>

StripMenu::StripMenu(QWidget *parent)
    : QMenu(parent)
    , m_copyMenu(new QMenu(Texts::DateMenu::CopyItem.toString(), this))
{
    setObjectName(ObjectName::StripMenu);
    // A window title of its own, so that tools watching the display can tell it.
    setWindowTitle(Texts::DateMenu::Title.toString());
    setToolTipsVisible(true);
    m_copyMenu->setObjectName(ObjectName::CopyMenu);
    m_copyMenu->setWindowTitle(Texts::DateMenu::CopyTitle.toString());
    addMenu(m_copyMenu);

    m_calendarAction = addAction(Texts::DateMenu::CalendarItem.toString(), this,
                                 &StripMenu::calendarRequested);
    m_calendarAction->setObjectName(ObjectName::CalendarAction);
    QAction *settings = addAction(Texts::DateMenu::SettingsItem.toString(), this,
                                  &StripMenu::settingsRequested);
    settings->setObjectName(ObjectName::SettingsAction);
    addSeparator();
    m_autostartAction = addAction(Texts::DateMenu::AutostartItem.toString());
    m_autostartAction->setObjectName(ObjectName::AutostartAction);
    m_autostartAction->setCheckable(true);
    connect(m_autostartAction, &QAction::triggered, this, &StripMenu::autostartRequested);
    addSeparator();
    QAction *exit =
            addAction(Texts::DateMenu::ExitItem.toString(), this, &StripMenu::exitRequested);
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
    m_autostartAction->setText(users ? Texts::DateMenu::AutostartUsersItem.toString()
                                     : Texts::DateMenu::AutostartItem.toString());
    m_autostartAction->setToolTip(users ? Texts::DateMenu::AutostartUsersTip.toString()
                                        : QString());
}
