#include "calendar/monthcalendar.h"

#include "datetext/datetextforms.h"
#include "datetext/holidays.h"
#include "ui/texts.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

const QColor HolidayRed(0xd0, 0x10, 0x10);
const QColor SaturdayBlue(0x10, 0x40, 0xd0);
const QColor TodayBackground(0xff, 0xe0, 0x80);

QDate ToQDate(std::chrono::year_month_day date)
{
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

QToolButton *NavigationButton(QLatin1String name, QStringView text, QStringView toolTip,
                              QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text.toString());
    button->setToolTip(toolTip.toString());
    button->setAutoRaise(true);
    // The keys belong to the calendar as a whole.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

MonthCalendar::MonthCalendar(QDate today, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_today(today)
    , m_grid(new QCalendarWidget(this))
    , m_eraMonth(new QLabel(this))
    , m_year(new QLabel(this))
    , m_holidays(new QLabel(this))
{
    setObjectName(ObjectName::MonthCalendar);
    setWindowTitle(Texts::Calendar::Title.toString());
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);

    m_eraMonth->setObjectName(ObjectName::CalendarEraMonth);
    QFont headingFont = m_eraMonth->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    m_eraMonth->setFont(headingFont);
    m_year->setObjectName(ObjectName::CalendarYear);

    auto *previous = NavigationButton(ObjectName::CalendarPrevious,
                                      Texts::Calendar::PreviousButton, Texts::Calendar::PreviousTip,
                                      this);
    auto *todayButton = NavigationButton(ObjectName::CalendarToday, Texts::Calendar::TodayButton,
                                         Texts::Calendar::TodayTip, this);
    auto *next = NavigationButton(ObjectName::CalendarNext, Texts::Calendar::NextButton,
                                  Texts::Calendar::NextTip, this);
    connect(previous, &QToolButton::clicked, this, [this] { turnMonths(-1); });
    connect(next, &QToolButton::clicked, this, [this] { turnMonths(1); });
    connect(todayButton, &QToolButton::clicked, this, [this] { showMonth(m_today); });

    m_grid->setObjectName(ObjectName::CalendarGrid);
    m_grid->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    m_grid->setFirstDayOfWeek(Qt::Sunday);
    m_grid->setNavigationBarVisible(false);
    m_grid->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_grid->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_grid->setSelectionMode(QCalendarWidget::NoSelection);
    m_grid->setDateEditEnabled(false);
    m_grid->setDateRange(firstDate(), lastDate());
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_gridView = m_grid->findChild<QAbstractItemView *>();
    if (m_gridView)
        m_gridView->setFocusPolicy(Qt::NoFocus);
    QTextCharFormat sunday;
    sunday.setForeground(HolidayRed);
    m_grid->setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday;
    saturday.setForeground(SaturdayBlue);
    m_grid->setWeekdayTextFormat(Qt::Saturday, saturday);

    m_holidays->setObjectName(ObjectName::CalendarHolidays);
    m_holidays->setTextFormat(Qt::PlainText);

    auto *heading = new QHBoxLayout;
    heading->addWidget(previous);
    heading->addStretch();
    heading->addWidget(m_eraMonth);
    heading->addSpacing(8);
    heading->addWidget(m_year);
    heading->addStretch();
    heading->addWidget(todayButton);
    heading->addWidget(next);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addLayout(heading);
    layout->addWidget(m_grid);
    layout->addWidget(m_holidays);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    showMonth(today);
}

int MonthCalendar::shownYear() const
{
    return m_grid->yearShown();
}

int MonthCalendar::shownMonth() const
{
    return m_grid->monthShown();
}

void MonthCalendar::showMonth(QDate date)
{
    const QDate month = std::clamp(date, firstDate(), lastDate());
    m_grid->setCurrentPage(month.year(), month.month());
    fillMonth();
}

void MonthCalendar::turnMonths(int months)
{
    showMonth(QDate(shownYear(), shownMonth(), 1).addMonths(months));
}

void MonthCalendar::setToday(QDate today)
{
    m_today = today;
    fillMonth();
}

void MonthCalendar::markDate(QDate date, bool holiday)
{
    QTextCharFormat format;
    if (holiday)
        format.setForeground(HolidayRed);
    if (date == m_today) {
        format.setBackground(TodayBackground);
        format.setFontWeight(QFont::Bold);
    }
    m_grid->setDateTextFormat(date, format);
    m_markedDates << date;
}

void MonthCalendar::fillMonth()
{
    // A null date would clear every format, the weekdays' too.
    for (const QDate &date : std::as_const(m_markedDates))
        m_grid->setDateTextFormat(date, QTextCharFormat());
    m_markedDates.clear();

    const int year = shownYear();
    const int month = shownMonth();
    const DateTextForms &forms = SharedDateTextForms();
    const std::chrono::year_month yearMonth{std::chrono::year(year),
                                            std::chrono::month(unsigned(month))};
    m_eraMonth->setText(QString::fromStdString(forms.eraMonth(yearMonth)));
    m_year->setText(Texts::Calendar::WesternYear.toString().arg(year));

    QStringList lines;
    bool todayIsHoliday = false;
    for (const Holiday &holiday : HolidaysOfYear(std::chrono::year(year))) {
        if (int(unsigned(holiday.date.month())) != month)
            continue;
        const QDate date = ToQDate(holiday.date);
        markDate(date, true);
        todayIsHoliday = todayIsHoliday || date == m_today;
        lines << QString::fromStdString(forms.dayWithWeekday(holiday.date)) + u' '
                + QString::fromStdString(holiday.name);
    }
    if (m_today.isValid() && !todayIsHoliday)
        markDate(m_today, false);
    m_holidays->setText(lines.isEmpty() ? Texts::Calendar::NoHolidays.toString()
                                        : lines.join(u'\n'));
    m_holidays->setForegroundRole(lines.isEmpty() ? QPalette::PlaceholderText
                                                  : QPalette::WindowText);
    // The grid keeps a selected day even when none may be chosen, and would show it as if it
    // were marked; the calendar marks today alone.
    if (m_gridView && m_gridView->selectionModel())
        m_gridView->selectionModel()->clearSelection();
    adjustSize();
    emit monthShown();
}

void MonthCalendar::keyPressEvent(QKeyEvent *event)
{
    const bool byYear = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        turnMonths(byYear ? -12 : -1);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
        turnMonths(byYear ? 12 : 1);
        break;
    case Qt::Key_Home:
        showMonth(m_today);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
