#include "settingswindow/settingswindow.h"

#include "platform/x11/frameextents.h"
#include "platform/x11/nativeevent.h"
#include "settings/settingkeys.h"
#include "settingswindow/appearancechooser.h"
#include "settingswindow/flatcolorbutton.h"
#include "settingswindow/windowdesign.h"
#include "settingswindow/windowsbutton.h"
#include "ui/cornerkeeper.h"
#include "ui/datelabeltext.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"
#include "ui/olecolor.h"
#include "ui/primaryscreenwatcher.h"
#include "ui/programicon.h"
#include "ui/savefailure.h"
#include "ui/texts.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <utility>

namespace {

constexpr QSize ClientSizeTwips{5265, 1920};
constexpr std::int32_t WindowBackColor = 0x00C0C0FF;
constexpr std::int32_t WindowForeColor = 0x000000FF;
constexpr std::int32_t ChooserButtonColor = 0x00FFC0C0;

qreal LogicalDpi(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

QRect PixelRect(QRect twips, qreal dpi)
{
    return {TwipsToPixels(twips.x(), dpi), TwipsToPixels(twips.y(), dpi),
            TwipsToPixels(twips.width(), dpi), TwipsToPixels(twips.height(), dpi)};
}

QPushButton *PlaceButton(QPushButton *button, QLatin1String objectName, QRect designTwips,
                         qreal dpi)
{
    button->setObjectName(objectName);
    button->setGeometry(PixelRect(designTwips, dpi));
    button->setAutoDefault(false);
    return button;
}

// The frame the window manager will put around the window, asked for before it first shows so
// that the window is placed by its outer size and does not jump once decorated; only where the
// window manager does not tell is the frame measured.
QMargins FrameBeforeShowing(QWidget *window)
{
    if (const auto requested = RequestFrameExtents(window, std::chrono::milliseconds(100)))
        return *requested;
    return MeasureFrameExtents(window).value_or(QMargins());
}

} // namespace

struct SettingsWindow::Buttons
{
    QPushButton *font = nullptr;
    QPushButton *foreColor = nullptr;
    QPushButton *backColor = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *exit = nullptr;
};

SettingsWindow::SettingsWindow(std::filesystem::path settingsFile, AppearanceChooser &chooser,
                               QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_settingsFile(std::move(settingsFile))
    , m_chooser(chooser)
    , m_preview(new QLabel(this))
    , m_cornerKeeper(new CornerKeeper(this, CornerKeeper::Frame::Measured))
{
    setUpWindow();
    setUpPreview();
    connectButtons(addButtons());
    loadPreview();
    keepInCorner();
}

void SettingsWindow::setUpWindow()
{
    setObjectName(ObjectName::Form2);
    setWindowTitle(Texts::Settings::Title.toString());
    setWindowIcon(ProgramIcon());
    setFont(FontFromSettings(CaptionFont()));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, ColorFromOle(WindowBackColor, windowPalette));
    windowPalette.setColor(QPalette::WindowText, ColorFromOle(WindowForeColor, windowPalette));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    const qreal dpi = LogicalDpi(this);
    setFixedSize(TwipsToPixels(ClientSizeTwips.width(), dpi),
                 TwipsToPixels(ClientSizeTwips.height(), dpi));
}

void SettingsWindow::setUpPreview()
{
    m_preview->setObjectName(ObjectName::Label3);
    m_preview->setGeometry(PixelRect(QRect(QPoint(240, 0), PreviewSizeTwips), LogicalDpi(this)));
    // From the top-left corner: a large font is cut off on the right and at the bottom.
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_preview->setAutoFillBackground(true);
    m_preview->setFocusPolicy(Qt::NoFocus);
}

SettingsWindow::Buttons SettingsWindow::addButtons()
{
    const qreal dpi = LogicalDpi(this);
    const QColor chooserColor = ColorFromOle(ChooserButtonColor, palette());
    auto *fontButton = PlaceButton(
        new FlatColorButton(Texts::Settings::FontButton.toString(), chooserColor, this),
        ObjectName::Command2,
        QRect(240, 960, 1455, 375), dpi);
    auto *foreColorButton = PlaceButton(
        new FlatColorButton(Texts::Settings::ForeColorButton.toString(), chooserColor, this),
        ObjectName::Command4,
        QRect(1920, 960, 1455, 375), dpi);
    auto *backColorButton = PlaceButton(
        new FlatColorButton(Texts::Settings::BackColorButton.toString(), chooserColor, this),
        ObjectName::Command3,
        QRect(3600, 960, 1455, 375), dpi);
    auto *okButton = PlaceButton(
        new WindowsButton(Texts::Settings::OkButton.toString(), this), ObjectName::Command1,
        QRect(240, 1440, 2175, 375), dpi);
    auto *exitButton = PlaceButton(
        new WindowsButton(Texts::Settings::ExitButton.toString(), this), ObjectName::Command5,
        QRect(2880, 1440, 2175, 375), dpi);

    setTabOrder(fontButton, okButton);
    setTabOrder(okButton, backColorButton);
    setTabOrder(backColorButton, foreColorButton);
    setTabOrder(foreColorButton, exitButton);
    fontButton->setFocus();
    return {fontButton, foreColorButton, backColorButton, okButton, exitButton};
}

void SettingsWindow::connectButtons(const Buttons &buttons)
{
    connect(buttons.font, &QPushButton::clicked, this, &SettingsWindow::chooseFont);
    connect(buttons.foreColor, &QPushButton::clicked, this,
            [this] { chooseColor(ForeColorSetting, QPalette::WindowText); });
    connect(buttons.backColor, &QPushButton::clicked, this,
            [this] { chooseColor(BackColorSetting, QPalette::Window); });
    connect(buttons.ok, &QPushButton::clicked, this, &SettingsWindow::confirm);
    connect(buttons.exit, &QPushButton::clicked, this, &SettingsWindow::exitRequested);
}

void SettingsWindow::loadPreview()
{
    const Appearance appearance = ReadAppearance(m_settingsFile);
    m_loadedFont = appearance.font;
    setPreviewFont(appearance.font);
    setPreviewColor(QPalette::WindowText, appearance.foreColor);
    setPreviewColor(QPalette::Window, appearance.backColor);
    // Shown once: the preview is not renewed while the window is open.
    m_preview->setText(DateLabelText());
}

void SettingsWindow::keepInCorner()
{
    m_anchored = m_cornerKeeper->anchorInCorner(CornerKeyboard::OnDemand);
    m_cornerKeeper->setFrame(FrameBeforeShowing(this));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_devicePixelRatio = screen->devicePixelRatio();
    placeInCorner();
    connect(new PrimaryScreenWatcher(this), &PrimaryScreenWatcher::changed, this,
            &SettingsWindow::followScreen);
}

void SettingsWindow::setPreviewFont(const FontSettings &font)
{
    m_previewFont = font;
    m_preview->setFont(FontFromSettings(font));
}

void SettingsWindow::setPreviewColor(QPalette::ColorRole role, std::int32_t oleColor)
{
    QPalette previewPalette = m_preview->palette();
    previewPalette.setColor(role, ColorFromOle(oleColor, previewPalette));
    m_preview->setPalette(previewPalette);
}

void SettingsWindow::chooseFont()
{
    if (const auto chosen = m_chooser.chooseFont(m_previewFont, this))
        setPreviewFont(*chosen);
}

void SettingsWindow::chooseColor(const ColorSetting &setting, QPalette::ColorRole role)
{
    const std::int32_t stored = ReadColorSetting(m_settingsFile, setting);
    const auto chosen = m_chooser.chooseColor(ColorFromOle(stored, m_preview->palette()), this);
    // Cancelling writes the stored value back as it was, so a system colour stays one, unless
    // another program has stored another meanwhile.
    const std::int32_t color = chosen ? OleFromColor(*chosen) : stored;
    if (const std::error_code error =
                SaveSettings(m_settingsFile, {ColorUpdate(setting, stored, color)}))
        ShowSaveFailure(this, m_settingsFile, error);
    setPreviewColor(role, ReadColorSetting(m_settingsFile, setting));
}

void SettingsWindow::confirm()
{
    if (const std::error_code error =
                SaveSettings(m_settingsFile, FontUpdates(m_loadedFont, m_previewFont))) {
        ShowSaveFailure(this, m_settingsFile, error);
        return;
    }
    emit confirmed();
}

void SettingsWindow::closeEvent(QCloseEvent *event)
{
    // Some window managers offer to close any window whatever its hints say; closing counts as
    // the exit button, so no process stays behind without a window.
    event->ignore();
    emit exitRequested();
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Where the window system has no way to tell the frame beforehand, Qt knows it now.
    m_cornerKeeper->windowReconfigured();
}

bool SettingsWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // Decorating, moving or resizing the window, a window manager tells its frame for sure
    // (should it differ from what it said beforehand, or it had no way to say) and may have
    // placed the window by the logical position in Qt's hints: the keeper places it by the
    // frame, and corrects the window manager at most once.
    if (const std::optional<QSize> size = ReconfiguredSize(eventType, message)) {
        // Under a dialog the window keeps its native window through a change of scale. A window
        // manager that gives it the size its new hints ask for (KWin) may do so after the window
        // was placed by its old size, and after the one correction: placed anew by this size.
        const bool resized = m_deviceSize.isValid() && *size != m_deviceSize;
        m_deviceSize = *size;
        if (resized && m_followWhenUnblocked)
            m_cornerKeeper->placeAnew();
        else
            m_cornerKeeper->windowReconfigured();
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void SettingsWindow::placeInCorner()
{
    m_cornerKeeper->place();
}

void SettingsWindow::followScreen()
{
    // Qt leaves a shown X11 window at its size in device pixels when the scale changes under
    // it: the window would show its buttons cut off, and a window manager that keeps the size in
    // its own units (mutter with Xwayland scaled natively) draws its frame apart from it. A
    // native window made at the new scale is sized and placed as at start. The font and colour
    // dialogs and the message box belong to the window's native window: with one of them open
    // the new one waits until it closes.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || m_anchored || !isVisible()) {
        placeInCorner();
        return;
    }
    const bool rescaled = screen->devicePixelRatio() != m_devicePixelRatio;
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        // Kept though the scale may be back to the native window's before the dialog closes:
        // the window was placed meanwhile by its size at another scale.
        m_followWhenUnblocked = m_followWhenUnblocked || rescaled;
        placeInCorner();
        return;
    }
    // Made anew also where the scale is back to the native window's own: mutter keeps the frame
    // of a window that stayed through a change of scale at a size one change behind.
    if (std::exchange(m_followWhenUnblocked, false) || rescaled)
        remakeNativeWindow();
    else
        placeInCorner();
}

void SettingsWindow::remakeNativeWindow()
{
    hide();
    destroy();
    m_deviceSize = QSize();
    // A window manager that keeps a window's size in its own units (mutter with Xwayland scaled
    // natively) resizes it in device pixels before Qt learns the new scale, and Qt takes that for
    // a new size of the fixed-size window. Placed by that size, the new native window would be
    // mapped away from the corner and moved there only once shown, while mutter is still fitting
    // its frame to it: mutter then keeps the frame and makes the window taller.
    resize(minimumSize());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_devicePixelRatio = screen->devicePixelRatio();
    m_cornerKeeper->setFrame(FrameBeforeShowing(this));
    m_cornerKeeper->placeAnew();
    show();
}

bool SettingsWindow::event(QEvent *event)
{
    // Sent as the dialog closes: the window follows the scale once it is gone.
    if (event->type() == QEvent::WindowUnblocked && m_followWhenUnblocked)
        QMetaObject::invokeMethod(this, &SettingsWindow::followScreen, Qt::QueuedConnection);
    return QWidget::event(event);
}
