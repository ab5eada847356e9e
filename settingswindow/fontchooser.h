#pragma once

#include "settings/appearance.h"
#include "settingswindow/fontchoice.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The font chooser, laid out as a Japanese user knows the Windows font dialog: face, style and
// size, each a field over a list, a sample of today's date in the chosen font, OK and キャンセル.
// It starts from the preview's four values and changes only those the user changes: a stored
// face that is not installed keeps its name, a size its fraction.
class FontChooserDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FontChooserDialog(const FontSettings &start, QWidget *parent = nullptr);

    // The face, size and style as the user has left them.
    const FontSettings &chosenFont() const { return m_chosen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpFaceList();
    void setUpStyleList();
    void setUpSizeList();
    void setUpSample();
    void layOut();
    void fillFaceList();
    QStringList listedFaces() const;
    void selectFaceEntry(const QString &face);
    void takeFace(const QString &face);
    void faceTyped(const QString &text);
    void facePicked(QListWidgetItem *item);
    void stylePicked(int row);
    void sizeTyped(const QString &text);
    void sizePicked(QListWidgetItem *item);
    void selectSizeEntry(double points);
    void showChoice();
    void placeOverParent();

    const FontSettings m_start;
    FontSettings m_chosen;
    // The face list's entry the start face is shown by; while it is selected, the start face's
    // own name goes back, whatever the entry is called.
    QString m_startFace;
    // The entry text of a stored face that is not among the installed faces; empty when it is.
    QString m_storedEntryText;
    // The face list's selected entry; empty while the typed name matches none.
    QString m_selectedFace;
    SizeFieldReading::Problem m_sizeProblem = SizeFieldReading::Problem::None;
    // Every face the chooser can list, as installed when it opened: the face list's width and a
    // face typed by its whole name go by these.
    QStringList m_installedFaces;
    // The width of a full-width character in the captions' font: the unit the fields and lists
    // are sized in.
    int m_em = 0;

    QLineEdit *m_faceEdit = nullptr;
    QListWidget *m_faceList = nullptr;
    QCheckBox *m_allFaces = nullptr;
    QLineEdit *m_styleEdit = nullptr;
    QListWidget *m_styleList = nullptr;
    QLineEdit *m_sizeEdit = nullptr;
    QListWidget *m_sizeList = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_sample = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
