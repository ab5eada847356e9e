#include "calendar/monthcalendar.h"
#include "datetext/datetextforms.h"
#include "datetext/eradatetext.h"
#include "strip/autostartentry.h"
#include "strip/stripmenu.h"
#include "strip/stripwindow.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"

#include "settingsfixture.h"
#include "testdates.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using namespace Qt::StringLiterals;
using State = AutostartEntry::State;

Q_DECLARE_METATYPE(AutostartEntry::State)
Q_DECLARE_METATYPE(std::error_code)

namespace {

QStringList texts(const QList<QAction *> &actions)
{
    QStringList list;
    for (const QAction *action : actions)
        list << (action->isSeparator() ? u"--"_s : action->text());
    return list;
}

QAction *actionNamed(const QWidget &owner, QLatin1String name)
{
    return owner.findChild<QAction *>(name);
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name), m_previous(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_previous;
    bool m_wasSet;
};

} // namespace

class TestStripMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstallJapaneseFontSubstitutes();
        qRegisterMetaType<std::error_code>();
    }

    void itemsInOrderWithMnemonics()
    {
        StripMenu menu;
        menu.prepare(ToYmd(QDate(2026, 12, 13)), State::Absent);
        QCOMPARE(texts(menu.actions()),
                 QStringList({u"日付をコピー(&C)"_s, u"カレンダー(&K)…"_s, u"設定(&S)…"_s, u"--"_s,
                              u"ログイン時に起動(&L)"_s, u"--"_s, u"終了(&X)"_s}));
        // Every item has a mnemonic of its own.
        QSet<QChar> mnemonics;
        for (const QAction *action : menu.actions()) {
            if (action->isSeparator())
                continue;
            const qsizetype amp = action->text().indexOf(u'&');
            QVERIFY2(amp >= 0, qPrintable(action->text()));
            mnemonics.insert(action->text().at(amp + 1).toLower());
        }
        QCOMPARE(mnemonics.size(), 5);
    }

    // Each copy item shows exactly the text it copies.
    void copyItemsShowWhatTheyCopy_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("2026-12-13") << QDate(2026, 12, 13)
            << QStringList{u"令和8年12月13日  日曜日"_s, u"令和8年12月13日"_s, u"R8.12.13"_s,
                           u"2026年12月13日"_s, u"2026-12-13"_s};
        QTest::newRow("1989-01-08") << QDate(1989, 1, 8)
            << QStringList{u"平成元年01月08日  日曜日"_s, u"平成元年1月8日"_s, u"H1.1.8"_s,
                           u"1989年1月8日"_s, u"1989-01-08"_s};
    }
    void copyItemsShowWhatTheyCopy()
    {
        QFETCH(QDate, date);
        QFETCH(QStringList, expected);
        StripMenu menu;
        QSignalSpy copied(&menu, &StripMenu::copyRequested);
        // Prepared twice: the items are replaced, not added to.
        menu.prepare(ToYmd(date.addDays(-1)), State::Absent);
        menu.prepare(ToYmd(date), State::Absent);
        const auto *copyMenu = menu.findChild<QMenu *>(ObjectName::CopyMenu);
        QVERIFY(copyMenu);
        QCOMPARE(texts(copyMenu->actions()), expected);
        for (QAction *action : copyMenu->actions())
            action->trigger();
        QStringList copiedTexts;
        for (const QList<QVariant> &arguments : std::as_const(copied))
            copiedTexts << arguments.at(0).toString();
        QCOMPARE(copiedTexts, expected);
    }

    void aDateTheCalendarCannotNameOffersNoCopy()
    {
        StripMenu menu;
        menu.prepare(std::nullopt, State::Absent);
        QVERIFY(!menu.findChild<QMenu *>(ObjectName::CopyMenu)->menuAction()->isEnabled());
        QVERIFY(!actionNamed(menu, ObjectName::CalendarAction)->isEnabled());
        QVERIFY(actionNamed(menu, ObjectName::SettingsAction)->isEnabled());
        QVERIFY(actionNamed(menu, ObjectName::ExitAction)->isEnabled());
    }

    void autostartItemShowsTheEntry_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("absent") << State::Absent << false << true;
        QTest::newRow("ours") << State::Ours << true << true;
        QTest::newRow("the user's, on") << State::UsersOn << true << false;
        QTest::newRow("the user's, hidden") << State::UsersOff << false << false;
    }
    void autostartItemShowsTheEntry()
    {
        QFETCH(State, state);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        StripMenu menu;
        menu.prepare(ToYmd(QDate(2026, 12, 13)), state);
        const QAction *item = actionNamed(menu, ObjectName::AutostartAction);
        QVERIFY(item->isCheckable());
        QCOMPARE(item->isChecked(), checked);
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(item->toolTip().isEmpty() || item->toolTip() == item->text().remove(u'&'),
                 enabled);
    }

    // The strip builds the menu only when the right button first asks for it, then pops it up
    // at the pointer.
    void rightButtonOpensTheMenuAtThePointer()
    {
        SettingsFixture settings;
        StripWindow strip(settings.path());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QVERIFY(!strip.findChild<StripMenu *>());

        StripMenu *menu = openMenu(strip);
        QVERIFY(menu);
        // At the pointer, moved only as far as the screen's edges ask.
        const QPoint pointer = strip.mapToGlobal(QPoint(3, 4));
        const QRect placed = menu->frameGeometry();
        QVERIFY2(placed.adjusted(-1, -1, 1, 1).contains(pointer),
                 qPrintable(u"menu at %1,%2 %3x%4, pointer at %5,%6"_s.arg(placed.x())
                                .arg(placed.y()).arg(placed.width()).arg(placed.height())
                                .arg(pointer.x()).arg(pointer.y())));
        QVERIFY(strip.screen()->geometry().contains(placed));
        QCOMPARE(menu->windowType(), Qt::Popup);
        menu->close();
        QCOMPARE(openMenu(strip), menu); // the same menu again
        menu->close();
    }

    void copyGoesToTheClipboard()
    {
        SettingsFixture settings;
        StripWindow strip(settings.path());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        StripMenu *menu = openMenu(strip);
        QVERIFY(menu);
        const QList<QAction *> copies = menu->findChild<QMenu *>(ObjectName::CopyMenu)->actions();
        QCOMPARE(copies.size(), int(CopyTexts(LocalDateToday()).size()));
        // The strip's own line is the first item.
        QCOMPARE(copies.first()->text(), strip.findChild<QLabel *>(ObjectName::Label1)->text());
        for (QAction *copy : copies) {
            copy->trigger();
            QCOMPARE(QGuiApplication::clipboard()->text(), copy->text());
            if (QGuiApplication::clipboard()->supportsSelection())
                QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), copy->text());
        }
        menu->close();
    }

    // 設定… is what a double-click does: the colours written back, the timers stopped.
    void settingsItemIsADoubleClick()
    {
        SettingsFixture settings;
        StripWindow strip(settings.path());
        QSignalSpy requested(&strip, &StripWindow::settingsRequested);
        StripMenu *menu = openMenu(strip);
        actionNamed(*menu, ObjectName::SettingsAction)->trigger();
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).value<std::error_code>(), std::error_code());
        QVERIFY(settings.contents().contains("BKCOLOR="));
        QVERIFY(settings.contents().contains("FTCOLOR="));
        QVERIFY(!strip.findChild<QTimer *>(ObjectName::Timer1)->isActive());
        QVERIFY(!strip.findChild<QTimer *>(ObjectName::MidnightTimer)->isActive());
    }

    void exitItemAsksToEnd()
    {
        SettingsFixture settings;
        StripWindow strip(settings.path());
        QSignalSpy exit(&strip, &StripWindow::exitRequested);
        QSignalSpy requested(&strip, &StripWindow::settingsRequested);
        actionNamed(*openMenu(strip), ObjectName::ExitAction)->trigger();
        QCOMPARE(exit.size(), 1);
        QCOMPARE(requested.size(), 0);
    }

    void calendarOpensOnceBesideTheStrip()
    {
        SettingsFixture settings;
        StripWindow strip(settings.path());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QVERIFY(!strip.findChild<MonthCalendar *>());
        StripMenu *menu = openMenu(strip);
        actionNamed(*menu, ObjectName::CalendarAction)->trigger();
        menu->close();
        auto *calendar = strip.findChild<MonthCalendar *>();
        QVERIFY(calendar);
        QVERIFY(QTest::qWaitForWindowExposed(calendar));
        const QDate today = ToQDate(LocalDateToday());
        QCOMPARE(calendar->shownYear(), today.year());
        QCOMPARE(calendar->shownMonth(), today.month());
        const QRect placed = calendar->frameGeometry();
        QVERIFY(strip.screen()->availableGeometry().contains(placed));
        QVERIFY(!placed.intersects(strip.frameGeometry()));
        QCOMPARE(placed.bottom() + 1, strip.frameGeometry().top());
        // Turning the month keeps it in its place beside the strip.
        calendar->turnMonths(-4);
        QCOMPARE(calendar->frameGeometry().bottom() + 1, strip.frameGeometry().top());

        actionNamed(*openMenu(strip), ObjectName::CalendarAction)->trigger();
        QCOMPARE(strip.findChildren<MonthCalendar *>().size(), 1);
    }

    void autostartItemAddsAndRemovesTheEntry()
    {
        QTemporaryDir config;
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString file = config.filePath(u"autostart/vorure.desktop"_s);
        SettingsFixture settings;
        StripWindow strip(settings.path());

        StripMenu *menu = openMenu(strip);
        QAction *item = actionNamed(*menu, ObjectName::AutostartAction);
        QVERIFY(!item->isChecked());
        item->trigger();
        menu->close();
        QVERIFY(QFile::exists(file));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        const std::string exec =
            QuotedExecArgument(QCoreApplication::applicationFilePath().toStdString());
        QVERIFY2(text.contains("\nExec=" + QByteArray::fromStdString(exec) + "\n"), text);

        menu = openMenu(strip);
        QVERIFY(item->isChecked());
        item->trigger();
        menu->close();
        QVERIFY(!QFile::exists(file));
        QVERIFY(!openMenu(strip)->findChild<QAction *>(ObjectName::AutostartAction)->isChecked());
    }

    // Hovering shows the Western date of today, with its holiday; the strip stays unfocused.
    void toolTipShowsTheWesternDate()
    {
        SettingsFixture settings;
        StripWindow strip(settings.path());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QVERIFY(strip.testAttribute(Qt::WA_AlwaysShowToolTips));
        auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
        QHelpEvent hover(QEvent::ToolTip, QPoint(3, 3), label->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(label, &hover);
        // qWaitFor, not QTRY_VERIFY: Qt 6.8 expands that into a narrowing -Wconversion rejects.
        QVERIFY(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
        const QString expected = QString::fromStdString(HoverText(LocalDateToday()));
        QCOMPARE(QToolTip::text(), expected);
        QVERIFY(QToolTip::text().startsWith(ToQDate(LocalDateToday()).toString(u"yyyy年M月d日"_s)));
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QToolTip::hideText();
    }

private:
    StripMenu *openMenu(StripWindow &strip)
    {
        auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
        const QPoint at(3, 4);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &click);
        auto *menu = strip.findChild<StripMenu *>();
        return menu && menu->isVisible() ? menu : nullptr;
    }
};

QTEST_MAIN(TestStripMenu)
#include "tst_stripmenu.moc"
