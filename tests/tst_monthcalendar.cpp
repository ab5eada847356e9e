#include "calendar/calendarplacement.h"
#include "calendar/monthcalendar.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTextCharFormat>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QColor Red(0xd0, 0x10, 0x10);
const QColor Blue(0x10, 0x40, 0xd0);

QString textOf(const MonthCalendar &calendar, QLatin1String name)
{
    const auto *label = calendar.findChild<QLabel *>(name);
    return label ? label->text() : u"(no label %1)"_s.arg(name);
}

QString heading(const MonthCalendar &calendar)
{
    return textOf(calendar, ObjectName::CalendarEraMonth) + u' '
        + textOf(calendar, ObjectName::CalendarYear);
}
} // namespace

class TestMonthCalendar : public QObject
{
    Q_OBJECT

private slots:
    // The month in both calendars; where an era begins inside the month, both eras.
    void headingNamesTheMonthInBothCalendars_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2026-12") << QDate(2026, 12, 13) << u"令和8年12月 2026年"_s;
        QTest::newRow("1989-01, before the change") << QDate(1989, 1, 7)
                                                    << u"昭和64年・平成元年1月 1989年"_s;
        QTest::newRow("1989-01, after the change") << QDate(1989, 1, 31)
                                                   << u"昭和64年・平成元年1月 1989年"_s;
        QTest::newRow("2019-04") << QDate(2019, 4, 30) << u"平成31年4月 2019年"_s;
        QTest::newRow("2019-05") << QDate(2019, 5, 1) << u"令和元年5月 2019年"_s;
    }
    void headingNamesTheMonthInBothCalendars()
    {
        QFETCH(QDate, today);
        QFETCH(QString, expected);
        MonthCalendar calendar(today);
        QCOMPARE(heading(calendar), expected);
        QCOMPARE(calendar.shownYear(), today.year());
        QCOMPARE(calendar.shownMonth(), today.month());
    }

    void gridStartsOnSundayWithoutWeekNumbers()
    {
        MonthCalendar calendar(QDate(2026, 12, 13));
        const QCalendarWidget *grid = calendar.grid();
        QCOMPARE(grid->firstDayOfWeek(), Qt::Sunday);
        QCOMPARE(grid->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        QVERIFY(!grid->isNavigationBarVisible());
        QCOMPARE(grid->locale().language(), QLocale::Japanese);
    }

    // Sundays and holidays red, Saturdays blue, today marked; a holiday on a Saturday is red.
    void coloursOfTheDays()
    {
        MonthCalendar calendar(QDate(2026, 12, 13));
        const QCalendarWidget *grid = calendar.grid();
        QCOMPARE(grid->weekdayTextFormat(Qt::Sunday).foreground().color(), Red);
        QCOMPARE(grid->weekdayTextFormat(Qt::Saturday).foreground().color(), Blue);
        for (const Qt::DayOfWeek weekday : {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday,
                                            Qt::Friday})
            QVERIFY(!grid->weekdayTextFormat(weekday).hasProperty(QTextFormat::ForegroundBrush));

        const QTextCharFormat today = grid->dateTextFormat(QDate(2026, 12, 13));
        QVERIFY(today.hasProperty(QTextFormat::BackgroundBrush));
        QCOMPARE(today.fontWeight(), int(QFont::Bold));
        QVERIFY(!grid->dateTextFormat(QDate(2026, 12, 14)).hasProperty(QTextFormat::BackgroundBrush));

        calendar.showMonth(QDate(2022, 1, 1));
        // 元日 2022 is a Saturday; 成人の日 a Monday.
        QCOMPARE(grid->dateTextFormat(QDate(2022, 1, 1)).foreground().color(), Red);
        QCOMPARE(grid->dateTextFormat(QDate(2022, 1, 10)).foreground().color(), Red);
        QVERIFY(!grid->dateTextFormat(QDate(2022, 1, 11)).hasProperty(QTextFormat::ForegroundBrush));
        // Turned away, the month's holidays go back to their weekday's colours.
        calendar.turnMonths(1);
        QVERIFY(!grid->dateTextFormat(QDate(2022, 1, 10)).hasProperty(QTextFormat::ForegroundBrush));
        QCOMPARE(grid->dateTextFormat(QDate(2022, 2, 11)).foreground().color(), Red);
        QCOMPARE(grid->dateTextFormat(QDate(2022, 2, 23)).foreground().color(), Red);
    }

    void todayOnAHolidayIsBothRedAndMarked()
    {
        MonthCalendar calendar(QDate(2027, 1, 11));
        const QTextCharFormat format = calendar.grid()->dateTextFormat(QDate(2027, 1, 11));
        QCOMPARE(format.foreground().color(), Red);
        QVERIFY(format.hasProperty(QTextFormat::BackgroundBrush));
    }

    void holidaysListedUnderTheGrid_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2027-01") << QDate(2027, 1, 1) << u"1日（金） 元日\n11日（月） 成人の日"_s;
        QTest::newRow("2019-05") << QDate(2019, 5, 1)
            << u"1日（水） 即位の日\n2日（木） 国民の休日\n3日（金） 憲法記念日\n"
               "4日（土） みどりの日\n5日（日） こどもの日\n6日（月） 振替休日"_s;
        QTest::newRow("1989-01") << QDate(1989, 1, 1)
                                 << u"1日（日） 元日\n2日（月） 振替休日\n15日（日） 成人の日\n16日（月） 振替休日"_s;
        QTest::newRow("none") << QDate(2026, 6, 1) << u"祝日なし"_s;
    }
    void holidaysListedUnderTheGrid()
    {
        QFETCH(QDate, month);
        QFETCH(QString, expected);
        MonthCalendar calendar(QDate(2026, 12, 13));
        calendar.showMonth(month);
        QCOMPARE(textOf(calendar, ObjectName::CalendarHolidays), expected);
    }

    // Keys and buttons turn the months across the era changes and back to today's.
    void navigation_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("steps"); // keys, or buttons in brackets
        QTest::addColumn<QString>("expected");
        QTest::newRow("PageUp into 1989-01") << QDate(1989, 2, 1) << u"PgUp"_s
                                             << u"昭和64年・平成元年1月 1989年"_s;
        QTest::newRow("PageDown out of 1989-01") << QDate(1989, 1, 7) << u"PgDown"_s
                                                 << u"平成元年2月 1989年"_s;
        QTest::newRow("Left into 2019-04") << QDate(2019, 5, 1) << u"Left"_s
                                           << u"平成31年4月 2019年"_s;
        QTest::newRow("Right into 2019-05") << QDate(2019, 4, 30) << u"Right"_s
                                            << u"令和元年5月 2019年"_s;
        QTest::newRow("Up and Down") << QDate(2019, 5, 1) << u"Up,Up,Down"_s
                                     << u"平成31年4月 2019年"_s;
        QTest::newRow("across a year") << QDate(2026, 12, 13) << u"PgDown,PgDown"_s
                                       << u"令和9年2月 2027年"_s;
        QTest::newRow("Shift+PageUp: a year") << QDate(2020, 3, 1) << u"Shift+PgUp"_s
                                              << u"平成31年3月 2019年"_s;
        QTest::newRow("Home: today's") << QDate(2026, 12, 13) << u"PgUp,PgUp,PgUp,Home"_s
                                       << u"令和8年12月 2026年"_s;
        QTest::newRow("buttons") << QDate(2019, 5, 1) << u"[CalendarPrevious]"_s
                                 << u"平成31年4月 2019年"_s;
        QTest::newRow("buttons and 今日") << QDate(2019, 5, 1)
            << u"[CalendarNext],[CalendarNext],[CalendarToday]"_s << u"令和元年5月 2019年"_s;
        QTest::newRow("not before 1873") << QDate(1873, 1, 5) << u"PgUp,Left"_s
                                         << u"明治6年1月 1873年"_s;
        QTest::newRow("not after 9999") << QDate(9999, 12, 1) << u"PgDown"_s
                                        << u"令和7981年12月 9999年"_s;
    }
    void navigation()
    {
        QFETCH(QDate, start);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        MonthCalendar calendar(start);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        for (const QString &step : steps.split(u',')) {
            if (step.startsWith(u'[')) {
                auto *button = calendar.findChild<QToolButton *>(step.mid(1, step.size() - 2));
                QVERIFY2(button, qPrintable(step));
                QTest::mouseClick(button, Qt::LeftButton);
                continue;
            }
            const QKeySequence sequence(step);
            QVERIFY2(!sequence.isEmpty(), qPrintable(step));
            const QKeyCombination key = sequence[0];
            QTest::keyClick(&calendar, key.key(), key.keyboardModifiers());
        }
        QCOMPARE(heading(calendar), expected);
    }

    void escapeCloses()
    {
        auto *calendar = new MonthCalendar(QDate(2026, 12, 13));
        QPointer<MonthCalendar> watched(calendar);
        calendar->show();
        QVERIFY(QTest::qWaitForWindowExposed(calendar));
        QTest::keyClick(calendar, Qt::Key_Escape);
        QVERIFY(!calendar->isVisible());
        // Closed for good: it deletes itself.
        // qWaitFor, not QTRY_VERIFY: Qt 6.8 expands that into a narrowing -Wconversion rejects.
        QVERIFY(QTest::qWaitFor([&watched] { return watched.isNull(); }));
    }

    void setTodayMovesTheMark()
    {
        MonthCalendar calendar(QDate(2026, 12, 31));
        calendar.setToday(QDate(2027, 1, 1));
        const QCalendarWidget *grid = calendar.grid();
        QVERIFY(!grid->dateTextFormat(QDate(2026, 12, 31)).hasProperty(QTextFormat::BackgroundBrush));
        calendar.turnMonths(1);
        QVERIFY(grid->dateTextFormat(QDate(2027, 1, 1)).hasProperty(QTextFormat::BackgroundBrush));
        QCOMPARE(grid->dateTextFormat(QDate(2027, 1, 1)).foreground().color(), Red);
    }

    // Beside the strip, whole inside the work area, never over the strip.
    void placement_data()
    {
        QTest::addColumn<QRect>("strip");
        QTest::addColumn<QSize>("calendar");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1280, 800);
        QTest::newRow("above, right edges in line") << QRect(1139, 760, 141, 13) << QSize(271, 187)
                                                    << screen << QPoint(1009, 573);
        QTest::newRow("a wide strip: kept on the screen") << QRect(1000, 760, 280, 13)
                                                          << QSize(300, 187) << screen
                                                          << QPoint(980, 573);
        QTest::newRow("a calendar wider than the strip at the left edge")
            << QRect(0, 760, 100, 13) << QSize(271, 187) << screen << QPoint(0, 573);
        QTest::newRow("no room above: below") << QRect(1139, 50, 141, 13) << QSize(271, 187)
                                              << QRect(0, 40, 1280, 760) << QPoint(1009, 63);
        QTest::newRow("a tall strip: to its left") << QRect(1180, 0, 100, 800) << QSize(271, 187)
                                                   << screen << QPoint(909, 613);
        QTest::newRow("a panel below the strip") << QRect(1139, 700, 141, 13) << QSize(271, 187)
                                                 << QRect(0, 0, 1280, 713) << QPoint(1009, 513);
    }
    void placement()
    {
        QFETCH(QRect, strip);
        QFETCH(QSize, calendar);
        QFETCH(QRect, workArea);
        QFETCH(QPoint, expected);
        const QPoint position = CalendarPosition(strip, calendar, workArea);
        QCOMPARE(position, expected);
        QVERIFY(workArea.contains(QRect(position, calendar)));
        QVERIFY(!QRect(position, calendar).intersects(strip));
    }
};

QTEST_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"
