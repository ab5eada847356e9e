#include "strip/stripwindow.h"

#include "datetext/eradatetext.h"
#include "settings/appearance.h"
#include "strip/midnight.h"
#include "ui/fontmapping.h"
#include "ui/olecolor.h"
#include "ui/placement.h"
#include "ui/programicon.h"
#include "ui/x11windowhints.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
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
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);

    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->installEventFilter(this);

    m_minuteTimer->setObjectName(QStringLiteral("Timer1"));
    m_minuteTimer->setInterval(RenewalInterval);
    connect(m_minuteTimer, &QTimer::timeout, this, &Form1::renewOnTime);

    // The minute timer alone would show a new date up to a minute late.
    m_midnightTimer->setSingleShot(true);
    m_midnightTimer->setTimerType(Qt::PreciseTimer);
    connect(m_midnightTimer, &QTimer::timeout, this, &Form1::renewOnTime);

    load();
    KeepOutOfTaskbarAndPager(this);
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

    renewDateText();
    setFixedSize(m_label->size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(BottomRightPosition(size(), *screen));

    m_minuteTimer->start();
    aimAtMidnight();
}

void Form1::renewDateText()
{
    const QString text = QString::fromStdString(MakeEraDateText());
    // An unchanged text costs nothing: no layout, no repaint, no traffic to the display.
    if (text == m_label->text())
        return;
    m_label->setText(text);
    m_label->adjustSize();
}

void Form1::renewOnTime()
{
    renewDateText();
    aimAtMidnight();
}

void Form1::aimAtMidnight()
{
    m_midnightTimer->start(TimeUntilNextMidnight(QDateTime::currentDateTime()));
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonDblClick) {
        m_minuteTimer->stop();
        m_midnightTimer->stop();
        emit settingsRequested(WriteColorSettings(m_settingsFile, m_backColor, m_foreColor));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closedByWindowManager();
}
