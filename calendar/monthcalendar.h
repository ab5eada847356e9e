#pragma once

#include <QDate>
#include <QLatin1String>
#include <QList>
#include <QWidget>

class QAbstractItemView;
class QCalendarWidget;
class QLabel;
class QToolButton;

namespace ObjectName {
// The month calendar, its heading (the month in the era calendar and the Western year), its grid,
// its buttons and the list of the month's holidays.
inline constexpr QLatin1String MonthCalendar("MonthCalendar");
inline constexpr QLatin1String CalendarEraMonth("CalendarEraMonth");
inline constexpr QLatin1String CalendarYear("CalendarYear");
inline constexpr QLatin1String CalendarGrid("CalendarGrid");
inline constexpr QLatin1String CalendarPrevious("CalendarPrevious");
inline constexpr QLatin1String CalendarToday("CalendarToday");
inline constexpr QLatin1String CalendarNext("CalendarNext");
inline constexpr QLatin1String CalendarHolidays("CalendarHolidays");
} // namespace ObjectName

// A month of the calendar in a small popup: the month in both calendars, a Sunday-first grid with
// Sundays and public holidays in red and Saturdays in blue, today marked, and the month's
// holidays below it. PageUp, PageDown and the arrow keys turn the months, Home comes back to
// today's, Escape closes it, as does a click anywhere else.
class MonthCalendar : public QWidget
{
    Q_OBJECT

public:
    // The earliest month shown: Japan counts in the Gregorian calendar from 明治6年1月1日.
    static QDate firstDate() { return {1873, 1, 1}; }
    static QDate lastDate() { return {9999, 12, 31}; }

    explicit MonthCalendar(QDate today, QWidget *parent = nullptr);

    // Shows the month of date (within firstDate() to lastDate()).
    void showMonth(QDate date);
    // Moves by a number of months, as far as the calendar goes.
    void turnMonths(int months);
    // Marks another day as today (the date changed while it was open), keeping the month shown.
    void setToday(QDate today);

    int shownYear() const;
    int shownMonth() const;
    QCalendarWidget *grid() const { return m_grid; }

signals:
    // The shown month changed; the popup may have grown or shrunk.
    void monthShown();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Colours date as a holiday, or marks it as today, or both.
    void markDate(QDate date, bool holiday);
    void fillMonth();

    QDate m_today;
    QCalendarWidget *m_grid = nullptr;
    QAbstractItemView *m_gridView = nullptr;
    QLabel *m_eraMonth = nullptr;
    QLabel *m_year = nullptr;
    QLabel *m_holidays = nullptr;
    QList<QDate> m_markedDates;
};
