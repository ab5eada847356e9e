#include "strip/stripwindow.h"

#include "datetext/eradatetext.h"
#include "settings/appearance.h"
#include "strip/midnight.h"
#include "ui/cornerkeeper.h"
#include "ui/fontmapping.h"
#include "ui/nativemove.h"
#include "ui/objectnames.h"
#include "ui/olecolor.h"
#include "ui/primaryscreenwatcher.h"
#include "ui/programicon.h"
#include "ui/x11windowhints.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {
constexpr std::chrono::milliseconds RenewalInterval{60000};
}

Form1::Form1(std::filesystem::path settingsFile, QWidget *parent)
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
    setWindowTitle(QStringLiteral("和暦の日付"));
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);

    m_label->setObjectName(ObjectName::Label1);
    m_label->installEventFilter(this);

    m_minuteTimer->setObjectName(ObjectName::Timer1);
    m_minuteTimer->setInterval(RenewalInterval);
    connect(m_minuteTimer, &QTimer::timeout, this, &Form1::renewOnTime);

    // The minute timer alone would show a new date up to a minute late.
    m_midnightTimer->setObjectName(ObjectName::MidnightTimer);
    m_midnightTimer->setSingleShot(true);
    m_midnightTimer->setTimerType(Qt::PreciseTimer);
    connect(m_midnightTimer, &QTimer::timeout, this, &Form1::renewOnTime);

    m_cornerKeeper->anchorInCorner(CornerKeyboard::None);
    load();
    MarkAsDesktopAccessory(this);
    connect(new PrimaryScreenWatcher(this), &PrimaryScreenWatcher::changed, this,
            &Form1::fitToText);
}

void Form1::load()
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

    m_label->setText(QString::fromUtf8(TryMakeEraDateText().value_or(NoDateText)));
    fitToText();

    m_minuteTimer->start();
    aimAtMidnight();
}

void Form1::renewDateText()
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

void Form1::fitToText()
{
    m_label->adjustSize();
    // A text larger than the screen is cut off rather than backed by a window of its size.
    QSize windowSize = m_label->size();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        windowSize = windowSize.boundedTo(screen->availableGeometry().size());
    setFixedSize(windowSize);
    placeInCorner();
}

void Form1::placeInCorner()
{
    m_cornerKeeper->place();
}

void Form1::renewOnTime()
{
    renewDateText();
    aimAtMidnight();
}

void Form1::aimAtMidnight()
{
    m_midnightTimer->start(TimeUntilNextMidnight(std::chrono::system_clock::now()));
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonDblClick) {
        m_minuteTimer->stop();
        m_midnightTimer->stop();
        // Written back in canonical form, each only where another program has not changed it
        // since the strip loaded it.
        emit settingsRequested(
                SaveSettings(m_settingsFile, {ColorUpdate(BackColorSetting, m_backColor, m_backColor),
                                              ColorUpdate(ForeColorSetting, m_foreColor, m_foreColor)}));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is mapped once this event has been handled; a window manager that flags it
    // for attention does so on the way.
    QTimer::singleShot(0, this, [this] { WithdrawAttentionRequest(this); });
}

bool Form1::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // A window manager may place a new window by the logical position in Qt's hints, or by a
    // policy of its own: the keeper corrects that at most once.
    if (IsWindowReconfigured(eventType, message))
        m_cornerKeeper->windowReconfigured();
    return QWidget::nativeEvent(eventType, message, result);
}

void Form1::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closedByWindowManager();
}
