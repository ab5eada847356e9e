#include "strip/stripwindow.h"

#include "calendar/calendarplacement.h"
#include "calendar/monthcalendar.h"
#include "datetext/datetextforms.h"
#include "datetext/eradatetext.h"
#include "platform/x11/nativeevent.h"
#include "platform/x11/windowhints.h"
#include "settings/appearance.h"
#include "strip/autostartentry.h"
#include "strip/midnight.h"
#include "strip/stripmenu.h"
#include "ui/cornerkeeper.h"
#include "ui/datelabeltext.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"
#include "ui/olecolor.h"
#include "ui/primaryscreenwatcher.h"
#include "ui/programicon.h"
#include "ui/texts.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolTip>

#include <cstdlib>

namespace {
constexpr std::chrono::milliseconds RenewalInterval{60000};

// Today, when the calendar can name it.
std::optional<std::chrono::year_month_day> NameableToday()
{
    try {
        const std::chrono::year_month_day today = LocalDateToday();
        (void)MakeEraDateText(today);
        return today;
    } catch (const DateOutOfRange &) {
        return std::nullopt;
    }
}

QDate ToQDate(std::chrono::year_month_day date)
{
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

AutostartEntry ProgramsAutostartEntry()
{
    return AutostartEntry(
        AutostartFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
        ExecValueFor(QCoreApplication::applicationFilePath().toStdString(), std::getenv("PATH")),
        InstalledEntryFiles(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                            std::getenv("XDG_DATA_DIRS")));
}
} // namespace

StripWindow::StripWindow(std::filesystem::path settingsFile, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_settingsFile(std::move(settingsFile))
    , m_label(new QLabel(this))
    , m_minuteTimer(new QTimer(this))
    , m_midnightTimer(new QTimer(this))
    , m_cornerKeeper(new CornerKeeper(this, CornerKeeper::Frame::None))
{
    setObjectName(ObjectName::Form1);
    // The strip has no title bar; where a window manager still lists it, the title names what
    // it shows.
    setWindowTitle(Texts::Strip::Title.toString());
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);

    m_label->setObjectName(ObjectName::Label1);
    m_label->installEventFilter(this);

    m_minuteTimer->setObjectName(ObjectName::Timer1);
    m_minuteTimer->setInterval(RenewalInterval);
    connect(m_minuteTimer, &QTimer::timeout, this, &StripWindow::renewOnTime);

    // The minute timer alone would show a new date up to a minute late.
    m_midnightTimer->setObjectName(ObjectName::MidnightTimer);
    m_midnightTimer->setSingleShot(true);
    m_midnightTimer->setTimerType(Qt::PreciseTimer);
    connect(m_midnightTimer, &QTimer::timeout, this, &StripWindow::renewOnTime);
    connect(m_midnightTimer, &QTimer::timeout, this, &StripWindow::followDateInPopups);
    // The strip never becomes the active window, where Qt would show tooltips only.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    m_anchored = m_cornerKeeper->anchorInCorner(CornerKeyboard::None);
    load();
    MarkAsDesktopAccessory(this);
    connect(new PrimaryScreenWatcher(this), &PrimaryScreenWatcher::changed, this,
            &StripWindow::followScreen);
}

void StripWindow::load()
{
    const Appearance appearance = ReadAppearance(m_settingsFile);
    m_backColor = appearance.backColor;
    m_foreColor = appearance.foreColor;

    m_label->setFont(FontFromSettings(appearance.font));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, ColorFromOle(m_backColor, windowPalette));
    setPalette(windowPalette);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, ColorFromOle(m_foreColor, labelPalette));
    m_label->setPalette(labelPalette);

    m_label->setText(DateLabelText());
    fitToText();

    m_minuteTimer->start();
    aimAtMidnight();
}

void StripWindow::renewDateText()
{
    // A clock set beyond what the calendar names leaves the last good text up.
    const std::optional<std::string> date = TryMakeEraDateText();
    if (!date)
        return;
    const QString text = QString::fromStdString(*date);
    // An unchanged text costs nothing: no layout, no repaint, no traffic to the display.
    if (text == m_label->text())
        return;
    m_label->setText(text);
    if (m_label->sizeHint() != size())
        fitToText();
}

void StripWindow::fitToText()
{
    m_label->adjustSize();
    // A text larger than the screen is cut off rather than backed by a window of its size.
    QSize windowSize = m_label->size();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        windowSize = windowSize.boundedTo(screen->availableGeometry().size());
        m_devicePixelRatio = screen->devicePixelRatio();
    }
    setFixedSize(windowSize);
    placeInCorner();
}

void StripWindow::followScreen()
{
    // Qt leaves a shown X11 window at its size in device pixels when the scale changes under
    // it, and a window manager that keeps the window's size in its own units (mutter with
    // Xwayland scaled natively) then places it by a size it does not have: the strip would
    // show its text cut off, away from the corner, and no request of the program's resizes it.
    // A window made at the new scale is sized and placed as at start.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && !m_anchored && isVisible() && screen->devicePixelRatio() != m_devicePixelRatio) {
        emit rescaled();
        return;
    }
    fitToText();
}

void StripWindow::placeInCorner()
{
    m_cornerKeeper->place();
}

void StripWindow::renewOnTime()
{
    renewDateText();
    aimAtMidnight();
}

void StripWindow::aimAtMidnight()
{
    m_midnightTimer->start(TimeUntilNextMidnight(std::chrono::system_clock::now()));
}

bool StripWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonDblClick) {
        requestSettings();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StripWindow::requestSettings()
{
    m_minuteTimer->stop();
    m_midnightTimer->stop();
    // Written back in canonical form, each only where another program has not changed it since
    // the strip loaded it.
    emit settingsRequested(
            SaveSettings(m_settingsFile, {ColorUpdate(BackColorSetting, m_backColor, m_backColor),
                                          ColorUpdate(ForeColorSetting, m_foreColor, m_foreColor)}));
}

bool StripWindow::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Asked for at each hover, so it always names the day it is now.
    if (const auto today = NameableToday()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                           QString::fromStdString(HoverText(*today)), this);
    } else {
        QToolTip::hideText();
    }
    return true;
}

void StripWindow::followDateInPopups()
{
    const auto today = NameableToday();
    if (QToolTip::isVisible() && today)
        QToolTip::showText(QCursor::pos(), QString::fromStdString(HoverText(*today)), this);
    if (m_calendar && today)
        m_calendar->setToday(ToQDate(*today));
}

void StripWindow::contextMenuEvent(QContextMenuEvent *event)
{
    showMenu(event->globalPos());
}

void StripWindow::showMenu(const QPoint &globalPosition)
{
    if (!m_menu) {
        m_menu = new StripMenu(this);
        connect(m_menu, &StripMenu::copyRequested, this, &StripWindow::copyToClipboard);
        connect(m_menu, &StripMenu::calendarRequested, this, &StripWindow::showCalendar);
        connect(m_menu, &StripMenu::settingsRequested, this, &StripWindow::requestSettings);
        connect(m_menu, &StripMenu::autostartRequested, this, &StripWindow::setAutostart);
        connect(m_menu, &StripMenu::exitRequested, this, &StripWindow::exitRequested);
    }
    m_menu->prepare(NameableToday(), ProgramsAutostartEntry().state());
    m_menu->popup(globalPosition);
}

void StripWindow::copyToClipboard(const QString &text)
{
    // Both: a paste with Ctrl+V and one with the middle button give the date.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

void StripWindow::showCalendar()
{
    const auto today = NameableToday();
    if (!today)
        return;
    if (!m_calendar) {
        m_calendar = new MonthCalendar(ToQDate(*today), this);
        connect(m_calendar, &MonthCalendar::monthShown, this, &StripWindow::placeCalendar);
    }
    placeCalendar();
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void StripWindow::placeCalendar()
{
    const QScreen *screen = this->screen();
    if (!m_calendar || !screen)
        return;
    m_calendar->move(
        CalendarPosition(frameGeometry(), m_calendar->frameSize(), screen->availableGeometry()));
}

void StripWindow::setAutostart(bool on)
{
    const AutostartEntry entry = ProgramsAutostartEntry();
    if (const std::error_code error = on ? entry.add() : entry.remove()) {
        const QStringView what = on ? Texts::Autostart::NotWritten : Texts::Autostart::NotRemoved;
        auto *message = new QMessageBox(
            QMessageBox::Warning, Texts::Autostart::FailureTitle.toString(),
            what.arg(QString::fromStdString(entry.file().string())) + u'\n'
                + QString::fromStdString(error.message()),
            QMessageBox::Ok, this);
        message->setAttribute(Qt::WA_DeleteOnClose);
        message->show();
    }
}

void StripWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is mapped once this event has been handled; a window manager that flags it
    // for attention does so on the way.
    QTimer::singleShot(0, this, [this] { WithdrawAttentionRequest(this); });
}

bool StripWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // A window manager may place a new window by the logical position in Qt's hints, or by a
    // policy of its own: the keeper corrects that at most once.
    if (IsWindowReconfigured(eventType, message))
        m_cornerKeeper->windowReconfigured();
    return QWidget::nativeEvent(eventType, message, result);
}

void StripWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closedByWindowManager();
}
