#include "settingswindow/fontchooser.h"

#include "settings/settingtext.h"
#include "settingswindow/dialogplacement.h"
#include "settingswindow/windowdesign.h"
#include "ui/datelabeltext.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"
#include "ui/texts.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int FaceRole = Qt::UserRole;
constexpr int PointsRole = Qt::UserRole;
constexpr int VisibleListRows = 8;

QString UnlistedFaceText()
{
    return Texts::FontDialog::UnlistedFace.toString();
}

QListWidget *NewList(QLatin1String objectName, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(objectName);
    // As in a Windows combo box, the field above the list keeps the focus: the list follows
    // the field's arrow keys and the mouse.
    list->setFocusPolicy(Qt::NoFocus);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QLabel *NewCaption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setBuddy(buddy);
    return caption;
}

} // namespace

FontChooserDialog::FontChooserDialog(const FontSettings &start, QWidget *parent)
    : QDialog(parent)
    , m_start(start)
    , m_chosen(start)
    , m_faceEdit(new QLineEdit(this))
    , m_faceList(NewList(ObjectName::FaceList, this))
    , m_allFaces(new QCheckBox(Texts::FontDialog::AllFacesBox.toString(), this))
    , m_styleEdit(new QLineEdit(this))
    , m_styleList(NewList(ObjectName::StyleList, this))
    , m_sizeEdit(new QLineEdit(this))
    , m_sizeList(NewList(ObjectName::SizeList, this))
    , m_message(new QLabel(this))
    , m_sample(new QLabel(this))
    , m_okButton(new QPushButton(Texts::FontDialog::OkButton.toString(), this))
    , m_cancelButton(new QPushButton(Texts::FontDialog::CancelButton.toString(), this))
{
    setObjectName(ObjectName::FontDialog);
    setWindowTitle(Texts::FontDialog::Title.toString());
    // A dialog is a window of its own and does not take its parent's font.
    setFont(FontFromSettings(CaptionFont()));
    m_em = QFontMetrics(font()).horizontalAdvance(QStringLiteral("あ"));
    m_faceEdit->setObjectName(ObjectName::FaceEdit);
    m_allFaces->setObjectName(ObjectName::AllFaces);
    m_styleEdit->setObjectName(ObjectName::StyleEdit);
    m_sizeEdit->setObjectName(ObjectName::SizeEdit);
    m_message->setObjectName(ObjectName::ChoiceMessage);
    m_sample->setObjectName(ObjectName::Sample);
    m_okButton->setObjectName(ObjectName::OkButton);
    m_cancelButton->setObjectName(ObjectName::CancelButton);

    setUpFaceList();
    setUpStyleList();
    setUpSizeList();
    setUpSample();
    m_okButton->setDefault(true);
    layOut();

    for (QLineEdit *field : {m_faceEdit, m_styleEdit, m_sizeEdit})
        field->installEventFilter(this);
    connect(m_faceEdit, &QLineEdit::textEdited, this, &FontChooserDialog::faceTyped);
    connect(m_faceList, &QListWidget::currentItemChanged, this, &FontChooserDialog::facePicked);
    connect(m_allFaces, &QCheckBox::toggled, this, &FontChooserDialog::fillFaceList);
    connect(m_styleList, &QListWidget::currentRowChanged, this, &FontChooserDialog::stylePicked);
    connect(m_sizeEdit, &QLineEdit::textEdited, this, &FontChooserDialog::sizeTyped);
    connect(m_sizeList, &QListWidget::currentItemChanged, this, &FontChooserDialog::sizePicked);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_faceEdit, m_styleEdit);
    setTabOrder(m_styleEdit, m_sizeEdit);
    setTabOrder(m_sizeEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_allFaces);
    m_faceEdit->setFocus();
    m_faceEdit->selectAll();

    showChoice();
    placeOverParent();
}

void FontChooserDialog::setUpFaceList()
{
    const QString stored = QString::fromStdString(m_start.name);
    const QString drawnWith = QFontInfo(FontFromSettings(m_start)).family();
    m_installedFaces = ChooserFaces(true, {});
    if (QFontDatabase::hasFamily(stored)) {
        // Installed, perhaps under another of its names or in other letter case: its entry is
        // the face it is drawn with.
        for (const QString &name : {stored, drawnWith}) {
            const auto entry = std::ranges::find_if(m_installedFaces, [&name](const QString &face) {
                return face.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (entry != m_installedFaces.end()) {
                m_startFace = *entry;
                break;
            }
        }
    }
    if (m_startFace.isEmpty()) {
        m_startFace = stored;
        m_storedEntryText = StoredFaceEntryText(stored, drawnWith);
    }
    m_selectedFace = m_startFace;
    m_faceEdit->setText(stored);
    fillFaceList();

    // Wide enough for every face's name, within reason.
    const QFontMetrics metrics(font());
    int widest = metrics.horizontalAdvance(m_storedEntryText);
    for (const QString &face : m_installedFaces)
        widest = std::max(widest, metrics.horizontalAdvance(face));
    const int chrome = 2 * m_faceList->frameWidth()
        + m_faceList->verticalScrollBar()->sizeHint().width() + m_em / 2;
    const int width = std::clamp(widest + chrome, 14 * m_em, 26 * m_em);
    m_faceEdit->setFixedWidth(width);
    m_faceList->setFixedWidth(width);
}

void FontChooserDialog::setUpStyleList()
{
    m_styleList->addItems(StyleNames());
    m_styleList->setCurrentRow(StyleIndex(m_start.bold, m_start.italic));
    m_styleEdit->setText(m_styleList->currentItem()->text());
    m_styleEdit->setReadOnly(true);
    const int width = 7 * m_em;
    m_styleEdit->setFixedWidth(width);
    m_styleList->setFixedWidth(width);
}

void FontChooserDialog::setUpSizeList()
{
    for (const double points : UsualPointSizes()) {
        auto *item = new QListWidgetItem(QString::fromStdString(PointSizeText(points)), m_sizeList);
        item->setData(PointsRole, points);
    }
    // The size as stored, its fraction and all; one outside the chooser's range stands until
    // the user types another.
    m_sizeEdit->setText(QString::fromStdString(PointSizeText(m_start.size)));
    selectSizeEntry(m_start.size);
    const int width = 5 * m_em;
    m_sizeEdit->setFixedWidth(width);
    m_sizeList->setFixedWidth(width);

    const int listHeight = VisibleListRows * m_sizeList->sizeHintForRow(0)
        + 2 * m_sizeList->frameWidth();
    for (QListWidget *list : {m_faceList, m_styleList, m_sizeList})
        list->setFixedHeight(listHeight);
}

void FontChooserDialog::setUpSample()
{
    m_sample->setTextFormat(Qt::PlainText);
    m_sample->setText(DateLabelText());
    // From the top-left corner and as large as the preview inside its frame: a large font is cut
    // off on the right and at the bottom where the preview will cut it off.
    m_sample->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_sample->setBackgroundRole(QPalette::Base);
    m_sample->setAutoFillBackground(true);
    const qreal dpi = screen() ? screen()->logicalDotsPerInchY() : 96.0;
    const int frame = 2 * m_sample->frameWidth();
    m_sample->setFixedSize(TwipsToPixels(PreviewSizeTwips.width(), dpi) + frame,
                           TwipsToPixels(PreviewSizeTwips.height(), dpi) + frame);
}

void FontChooserDialog::layOut()
{
    auto *grid = new QGridLayout(this);
    // Not resizable, as the Windows dialog is not.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(NewCaption(Texts::FontDialog::FaceCaption.toString(), m_faceEdit, this), 0, 0);
    grid->addWidget(NewCaption(Texts::FontDialog::StyleCaption.toString(), m_styleEdit, this),
                    0, 1);
    grid->addWidget(NewCaption(Texts::FontDialog::SizeCaption.toString(), m_sizeEdit, this), 0, 2);
    grid->addWidget(m_faceEdit, 1, 0);
    grid->addWidget(m_styleEdit, 1, 1);
    grid->addWidget(m_sizeEdit, 1, 2);
    grid->addWidget(m_faceList, 2, 0);
    grid->addWidget(m_styleList, 2, 1);
    grid->addWidget(m_sizeList, 2, 2);
    grid->setVerticalSpacing(2);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 3, 2, 1);
    grid->setColumnMinimumWidth(3, 6 * m_em);

    grid->addWidget(m_allFaces, 3, 0);
    // The messages come and go without resizing the dialog.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_message->setMinimumHeight(QFontMetrics(font()).height());
    grid->addWidget(m_message, 3, 1, 1, 3);

    auto *sampleBox = new QGroupBox(Texts::FontDialog::SampleBox.toString(), this);
    sampleBox->setObjectName(ObjectName::SampleBox);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample, 0, Qt::AlignCenter);
    grid->addWidget(sampleBox, 4, 0, 1, 4);
    grid->setRowMinimumHeight(3, m_allFaces->sizeHint().height() + 6);
}

void FontChooserDialog::fillFaceList()
{
    const QSignalBlocker blocker(m_faceList);
    m_faceList->clear();
    if (!m_storedEntryText.isEmpty()) {
        auto *item = new QListWidgetItem(m_storedEntryText, m_faceList);
        item->setData(FaceRole, m_startFace);
    }
    QStringList alsoListed{m_startFace};
    if (!m_selectedFace.isEmpty())
        alsoListed << m_selectedFace;
    for (const QString &face : ChooserFaces(m_allFaces->isChecked(), alsoListed)) {
        auto *item = new QListWidgetItem(face, m_faceList);
        item->setData(FaceRole, face);
    }
    selectFaceEntry(m_selectedFace);
}

QStringList FontChooserDialog::listedFaces() const
{
    QStringList faces;
    for (int row = 0; row < m_faceList->count(); ++row)
        faces << m_faceList->item(row)->data(FaceRole).toString();
    return faces;
}

void FontChooserDialog::selectFaceEntry(const QString &face)
{
    const QSignalBlocker blocker(m_faceList);
    const qsizetype row = face.isEmpty() ? -1 : listedFaces().indexOf(face);
    if (row < 0) {
        m_faceList->setCurrentItem(nullptr);
        m_faceList->clearSelection();
        return;
    }
    QListWidgetItem *item = m_faceList->item(static_cast<int>(row));
    m_faceList->setCurrentItem(item);
    m_faceList->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void FontChooserDialog::takeFace(const QString &face)
{
    m_selectedFace = face;
    if (face == m_startFace)
        m_chosen.name = m_start.name;
    else if (!face.isEmpty())
        m_chosen.name = face.toStdString();
    showChoice();
}

void FontChooserDialog::faceTyped(const QString &text)
{
    const QStringList listed = listedFaces();
    const qsizetype match = MatchingFaceIndex(listed, text);
    if (match >= 0) {
        const QString face = listed.at(match);
        selectFaceEntry(face);
        takeFace(face);
        return;
    }
    // A face the list leaves out for now is taken when typed by its whole name, and listed.
    const auto named = std::ranges::find_if(m_installedFaces, [&text](const QString &face) {
        return face.compare(text.trimmed(), Qt::CaseInsensitive) == 0;
    });
    if (named != m_installedFaces.end()) {
        takeFace(*named);
        fillFaceList();
        return;
    }
    selectFaceEntry({});
    takeFace({});
}

void FontChooserDialog::facePicked(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString face = item->data(FaceRole).toString();
    takeFace(face);
    m_faceEdit->setText(face == m_startFace ? QString::fromStdString(m_start.name) : face);
    m_faceEdit->selectAll();
}

void FontChooserDialog::stylePicked(int row)
{
    if (row < 0)
        return;
    m_chosen.bold = IsBoldStyle(row);
    m_chosen.italic = IsItalicStyle(row);
    m_styleEdit->setText(m_styleList->item(row)->text());
    m_styleEdit->selectAll();
    showChoice();
}

void FontChooserDialog::sizeTyped(const QString &text)
{
    const SizeFieldReading reading = ReadSizeField(text);
    m_sizeProblem = reading.problem;
    if (reading.problem == SizeFieldReading::Problem::None) {
        m_chosen.size = reading.points;
        selectSizeEntry(reading.points);
    } else {
        const QSignalBlocker blocker(m_sizeList);
        m_sizeList->setCurrentItem(nullptr);
        m_sizeList->clearSelection();
    }
    showChoice();
}

void FontChooserDialog::sizePicked(QListWidgetItem *item)
{
    if (!item)
        return;
    m_chosen.size = item->data(PointsRole).toDouble();
    m_sizeProblem = SizeFieldReading::Problem::None;
    m_sizeEdit->setText(item->text());
    m_sizeEdit->selectAll();
    showChoice();
}

void FontChooserDialog::selectSizeEntry(double points)
{
    const QSignalBlocker blocker(m_sizeList);
    for (int row = 0; row < m_sizeList->count(); ++row) {
        QListWidgetItem *item = m_sizeList->item(row);
        if (item->data(PointsRole).toDouble() == points) {
            m_sizeList->setCurrentItem(item);
            m_sizeList->scrollToItem(item);
            return;
        }
    }
    m_sizeList->setCurrentItem(nullptr);
    m_sizeList->clearSelection();
}

void FontChooserDialog::showChoice()
{
    const bool faceKnown = !m_selectedFace.isEmpty();
    m_okButton->setEnabled(faceKnown && m_sizeProblem == SizeFieldReading::Problem::None);
    m_message->setText(faceKnown ? SizeProblemText(m_sizeProblem) : UnlistedFaceText());
    m_sample->setFont(FontFromSettings(m_chosen));
}

bool FontChooserDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The arrow and page keys in a field move through the list below it.
        const int key = static_cast<QKeyEvent *>(event)->key();
        QListWidget *list = watched == m_faceEdit ? m_faceList
            : watched == m_styleEdit              ? m_styleList
            : watched == m_sizeEdit               ? m_sizeList
                                                  : nullptr;
        if (list
            && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
                || key == Qt::Key_PageDown)) {
            QCoreApplication::sendEvent(list, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FontChooserDialog::placeOverParent()
{
    adjustSize();
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *onScreen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!onScreen)
        return;
    const QRect available = onScreen->availableGeometry();
    // Not yet decorated, the dialog is taken to get the frame its parent has.
    QMargins frame;
    if (owner && owner->isVisible()) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : available;
    const QPoint outerTopLeft = DialogOuterTopLeft(over, size().grownBy(frame), available);
    // Set as the client area's place, which means the same before and after decoration.
    setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), size()));
}
