#include "datetext/eradatetext.h"
#include "settingswindow/dialogplacement.h"
#include "settingswindow/fontchoice.h"
#include "settingswindow/fontchooser.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"
#include "ui/texts.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using Problem = SizeFieldReading::Problem;

char *toString(const FontSettings &font)
{
    return QTest::toString(QStringLiteral("%1, %2 pt%3%4")
                               .arg(QString::fromStdString(font.name))
                               .arg(font.size)
                               .arg(font.bold ? QStringLiteral(", bold") : QString())
                               .arg(font.italic ? QStringLiteral(", italic") : QString()));
}

namespace {

const FontSettings Designed{"ＭＳ Ｐゴシック", 9, true, false};

// The name under which the installed face is listed: fontconfig gives the IPA faces English or
// Japanese names after the locale.
QString ListedName(const QString &family)
{
    return QFontInfo(QFont(family)).family();
}

// The face the designed look (bold) is drawn with: the real bold of Noto Sans CJK JP where it is
// installed, else the IPA face.
QString DesignedBoldFace()
{
    const QString realBold = QStringLiteral("Noto Sans CJK JP");
    return ListedName(QFontDatabase::hasFamily(realBold) ? realBold : QStringLiteral("IPAPGothic"));
}

// An installed face that cannot write Japanese, or nothing on a machine without one.
QString LatinFace()
{
    const QStringList japanese = ChooserFaces(false, {});
    for (const QString &face : ChooserFaces(true, {})) {
        if (!japanese.contains(face))
            return face;
    }
    return {};
}

// The chooser's parts, found as the tests and the user see them.
struct Fields
{
    explicit Fields(QWidget &dialog)
        : faceEdit(dialog.findChild<QLineEdit *>(ObjectName::FaceEdit))
        , faceList(dialog.findChild<QListWidget *>(ObjectName::FaceList))
        , allFaces(dialog.findChild<QCheckBox *>(ObjectName::AllFaces))
        , styleEdit(dialog.findChild<QLineEdit *>(ObjectName::StyleEdit))
        , styleList(dialog.findChild<QListWidget *>(ObjectName::StyleList))
        , sizeEdit(dialog.findChild<QLineEdit *>(ObjectName::SizeEdit))
        , sizeList(dialog.findChild<QListWidget *>(ObjectName::SizeList))
        , message(dialog.findChild<QLabel *>(ObjectName::ChoiceMessage))
        , sample(dialog.findChild<QLabel *>(ObjectName::Sample))
        , ok(dialog.findChild<QPushButton *>(ObjectName::OkButton))
        , cancel(dialog.findChild<QPushButton *>(ObjectName::CancelButton))
    {
    }

    bool complete() const
    {
        return faceEdit && faceList && allFaces && styleEdit && styleList && sizeEdit && sizeList
            && message && sample && ok && cancel;
    }

    QLineEdit *faceEdit;
    QListWidget *faceList;
    QCheckBox *allFaces;
    QLineEdit *styleEdit;
    QListWidget *styleList;
    QLineEdit *sizeEdit;
    QListWidget *sizeList;
    QLabel *message;
    QLabel *sample;
    QPushButton *ok;
    QPushButton *cancel;
};

QString CurrentText(const QListWidget *list)
{
    return list->currentItem() ? list->currentItem()->text() : QString();
}

QStringList Entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

void ClickEntry(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text + QStringLiteral(" is not listed")));
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
}

// Replaces the field's text as an input method commits it: how Japanese text arrives.
void CommitText(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(field, &commit);
}

// Replaces the field's text key by key.
void TypeKeys(QLineEdit *field, const QString &text)
{
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

class TestFontChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }

    // The decisions, without the dialog.

    void sizeFieldReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<double>("points");
        QTest::newRow("whole") << "9" << Problem::None << 9.0;
        QTest::newRow("usual fraction") << "10.5" << Problem::None << 10.5;
        QTest::newRow("four decimals") << "10.1234" << Problem::None << 10.1234;
        QTest::newRow("five decimals") << "10.12345" << Problem::TooManyDecimals << 0.0;
        QTest::newRow("trailing zeros do not count") << "10.500000" << Problem::None << 10.5;
        QTest::newRow("point without decimals") << "12." << Problem::None << 12.0;
        QTest::newRow("leading zeros") << "012" << Problem::None << 12.0;
        QTest::newRow("blanks around") << " 12\t" << Problem::None << 12.0;
        QTest::newRow("full-width digits") << "１２" << Problem::None << 12.0;
        QTest::newRow("full-width point and blanks") << "　１０．２５　" << Problem::None << 10.25;
        QTest::newRow("smallest") << "1" << Problem::None << 1.0;
        QTest::newRow("largest") << "1638" << Problem::None << 1638.0;
        QTest::newRow("zero") << "0" << Problem::OutOfRange << 0.0;
        QTest::newRow("just below one") << "0.9999" << Problem::OutOfRange << 0.0;
        QTest::newRow("decimals only") << ".5" << Problem::OutOfRange << 0.0;
        QTest::newRow("just above the largest") << "1638.0001" << Problem::OutOfRange << 0.0;
        QTest::newRow("above the largest") << "1639" << Problem::OutOfRange << 0.0;
        QTest::newRow("more digits than a double holds")
            << QString(400, QLatin1Char('9')) << Problem::OutOfRange << 0.0;
        QTest::newRow("empty") << "" << Problem::NotANumber << 0.0;
        QTest::newRow("point alone") << "." << Problem::NotANumber << 0.0;
        QTest::newRow("letters") << "abc" << Problem::NotANumber << 0.0;
        QTest::newRow("unit") << "12pt" << Problem::NotANumber << 0.0;
        QTest::newRow("negative") << "-12" << Problem::NotANumber << 0.0;
        QTest::newRow("plus sign") << "+12" << Problem::NotANumber << 0.0;
        QTest::newRow("exponent") << "1e2" << Problem::NotANumber << 0.0;
        QTest::newRow("decimal comma") << "10,5" << Problem::NotANumber << 0.0;
        QTest::newRow("two points") << "1.2.3" << Problem::NotANumber << 0.0;
        QTest::newRow("kanji numerals") << "十二" << Problem::NotANumber << 0.0;
        QTest::newRow("blank inside") << "1 2" << Problem::NotANumber << 0.0;
    }
    void sizeFieldReading()
    {
        QFETCH(QString, text);
        QFETCH(Problem, problem);
        QFETCH(double, points);
        const SizeFieldReading reading = ReadSizeField(text);
        QCOMPARE(reading.problem, problem);
        if (problem == Problem::None)
            QCOMPARE(reading.points, points);
        // Every problem is told, and only problems are.
        QCOMPARE(SizeProblemText(problem).isEmpty(), problem == Problem::None);
    }

    void styles_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("regular") << false << false << 0 << "標準";
        QTest::newRow("italic") << false << true << 1 << "斜体";
        QTest::newRow("bold") << true << false << 2 << "太字";
        QTest::newRow("bold italic") << true << true << 3 << "太字 斜体";
    }
    void styles()
    {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(int, index);
        QFETCH(QString, name);
        QCOMPARE(StyleIndex(bold, italic), index);
        QCOMPARE(IsBoldStyle(index), bold);
        QCOMPARE(IsItalicStyle(index), italic);
        QCOMPARE(StyleNames().size(), qsizetype(4));
        QCOMPARE(StyleNames().at(index), name);
    }

    void storedFaceEntryText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("drawnWith");
        QTest::addColumn<QString>("text");
        QTest::newRow("substituted Windows face")
            << "ＭＳ Ｐゴシック" << "IPA Pゴシック" << "ＭＳ Ｐゴシック（IPA Pゴシックで表示）";
        QTest::newRow("drawn with the default face")
            << "Comic Sans MS" << "DejaVu Sans" << "Comic Sans MS（DejaVu Sansで表示）";
        QTest::newRow("drawn with itself, other letter case") << "ipagothic" << "IPAGothic"
                                                              << "ipagothic";
        QTest::newRow("nothing known about the drawing") << "Meiryo" << "" << "Meiryo";
    }
    void storedFaceEntryText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, drawnWith);
        QFETCH(QString, text);
        QCOMPARE(StoredFaceEntryText(stored, drawnWith), text);
    }

    void matchingFaceIndex_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qsizetype>("index");
        QTest::newRow("whole name") << "IPAPGothic" << qsizetype(3);
        QTest::newRow("whole name before a longer one beginning alike") << "IPA" << qsizetype(1);
        QTest::newRow("letter case aside") << "ipamincho" << qsizetype(2);
        QTest::newRow("beginning: the first in the list") << "IPAP" << qsizetype(3);
        QTest::newRow("Japanese name") << "ＭＳ" << qsizetype(0);
        QTest::newRow("blanks around") << "  IPAMincho " << qsizetype(2);
        QTest::newRow("middle of a name") << "Gothic" << qsizetype(-1);
        QTest::newRow("nothing typed") << "" << qsizetype(-1);
        QTest::newRow("no such face") << "Meiryo" << qsizetype(-1);
    }
    void matchingFaceIndex()
    {
        QFETCH(QString, typed);
        QFETCH(qsizetype, index);
        const QStringList faces{"ＭＳ Ｐゴシック", "IPA", "IPAMincho", "IPAPGothic", "IPAPMincho"};
        QCOMPARE(MatchingFaceIndex(faces, typed), index);
    }

    void chooserFaces()
    {
        const QStringList japanese = ChooserFaces(false, {});
        const QStringList all = ChooserFaces(true, {});
        QVERIFY(japanese.contains(ListedName(QStringLiteral("IPAPGothic"))));
        QVERIFY(japanese.contains(ListedName(QStringLiteral("IPAMincho"))));
        for (const QString &face : japanese) {
            QVERIFY2(QFontDatabase::writingSystems(face).contains(QFontDatabase::Japanese),
                     qPrintable(face));
        }
        for (const QString &face : all) {
            QVERIFY2(QFontDatabase::hasFamily(face), qPrintable(face));
            QVERIFY2(QFontDatabase::isSmoothlyScalable(face), qPrintable(face));
            QVERIFY2(!face.contains(QLatin1Char('[')), qPrintable(face + " names its foundry"));
            QCOMPARE(all.count(face), qsizetype(1));
        }
        for (qsizetype i = 1; i < all.size(); ++i)
            QVERIFY(all.at(i - 1).compare(all.at(i), Qt::CaseInsensitive) < 0);
        for (const QString &face : japanese)
            QVERIFY(all.contains(face));

        const QString latin = LatinFace();
        if (latin.isEmpty())
            QSKIP("every installed face writes Japanese");
        QVERIFY(!japanese.contains(latin));
        QVERIFY(ChooserFaces(false, {latin.toUpper()}).contains(latin));
    }

    void dialogOuterTopLeft_data()
    {
        QTest::addColumn<QRect>("parent");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1280, 800);
        QTest::newRow("centred over the parent")
            << QRect(400, 300, 200, 100) << QSize(100, 50) << screen << QPoint(450, 325);
        QTest::newRow("parent in the bottom-right corner")
            << QRect(919, 645, 361, 128) << QSize(480, 420) << QRect(0, 0, 1280, 773)
            << QPoint(800, 353);
        QTest::newRow("parent in the top-left corner")
            << QRect(0, 0, 100, 100) << QSize(300, 200) << screen << QPoint(0, 0);
        QTest::newRow("panel on top") << QRect(0, 0, 100, 100) << QSize(300, 200)
                                      << QRect(0, 30, 1280, 770) << QPoint(0, 30);
        QTest::newRow("second screen to the left")
            << QRect(-300, 500, 200, 100) << QSize(400, 300) << QRect(-1024, 0, 1024, 768)
            << QPoint(-400, 400);
        QTest::newRow("larger than the screen: title bar stays in reach")
            << QRect(919, 645, 361, 128) << QSize(1400, 900) << screen << QPoint(0, 0);
    }
    void dialogOuterTopLeft()
    {
        QFETCH(QRect, parent);
        QFETCH(QSize, dialog);
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        QCOMPARE(DialogOuterTopLeft(parent, dialog, available), topLeft);
    }

    // The dialog.

    void laidOutAsTheWindowsDialog()
    {
        FontChooserDialog dialog(Designed);
        Fields fields(dialog);
        QVERIFY(fields.complete());
        QCOMPARE(dialog.objectName(), ObjectName::FontDialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("フォント"));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        // The caption font, drawn with its substitute.
        QVERIFY(dialog.font().families().contains(QStringLiteral("ＭＳ Ｐゴシック")));
        QCOMPARE(dialog.font().pointSizeF(), 9.0);
        QCOMPARE(QFontInfo(fields.faceEdit->font()).family(), ListedName("IPAPGothic"));

        QMap<QString, QWidget *> buddies;
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->buddy())
                buddies.insert(label->text(), label->buddy());
        }
        QCOMPARE(buddies.value(Texts::FontDialog::FaceCaption.toString()), fields.faceEdit);
        QCOMPARE(buddies.value(Texts::FontDialog::StyleCaption.toString()), fields.styleEdit);
        QCOMPARE(buddies.value(Texts::FontDialog::SizeCaption.toString()), fields.sizeEdit);

        QCOMPARE(Entries(fields.styleList), StyleNames());
        QCOMPARE(Entries(fields.sizeList),
                 QStringList({"8", "9", "10", "10.5", "11", "12", "14", "16", "18", "20", "22",
                              "24", "26", "28", "36", "48", "72"}));
        QCOMPARE(fields.ok->text(), QStringLiteral("OK"));
        QCOMPARE(fields.cancel->text(), QStringLiteral("キャンセル"));
        QVERIFY(fields.ok->isDefault());
        QVERIFY(!fields.allFaces->isChecked());

        // The sample: today's date in the chosen font, as large as the preview and cut off like it.
        QCOMPARE(fields.sample->text(), QString::fromStdString(MakeEraDateText()));
        QCOMPARE(fields.sample->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QCOMPARE(fields.sample->contentsRect().size(), QSize(321, 57));
        QCOMPARE(fields.sample->font().pointSizeF(), 9.0);
        QVERIFY(fields.sample->font().bold());
        QCOMPARE(QFontInfo(fields.sample->font()).family(), DesignedBoldFace());
    }

    void startsFromTheGivenValues_data()
    {
        QTest::addColumn<FontSettings>("start");
        QTest::addColumn<QString>("faceText");
        QTest::addColumn<QString>("faceEntry");
        QTest::addColumn<QString>("styleEntry");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("sizeEntry");
        const QString pGothic = ListedName("IPAPGothic");
        const QString mincho = ListedName("IPAMincho");
        QTest::newRow("designed: a Windows face, drawn with its substitute")
            << Designed << "ＭＳ Ｐゴシック" << "ＭＳ Ｐゴシック（" + DesignedBoldFace() + "で表示）" << "太字"
            << "9" << "9";
        QTest::newRow("substituted, a size with four decimals")
            << FontSettings{"ＭＳ 明朝", 10.1235, false, true} << "ＭＳ 明朝"
            << "ＭＳ 明朝（" + mincho + "で表示）" << "斜体" << "10.1235" << "";
        QTest::newRow("installed, in other letter case")
            << FontSettings{"ipamincho", 12, false, false} << "ipamincho" << mincho << "標準"
            << "12" << "12";
        const QString fallback = QFontInfo(QFont(QStringLiteral("Vorure No Such Face"))).family();
        QTest::newRow("not installed, no substitute, a size the chooser would not take")
            << FontSettings{"Vorure No Such Face", 2000, true, true} << "Vorure No Such Face"
            << "Vorure No Such Face（" + fallback + "で表示）" << "太字 斜体" << "2000" << "";
        const QString latin = LatinFace();
        if (!latin.isEmpty()) {
            QTest::newRow("installed, cannot write Japanese")
                << FontSettings{latin.toStdString(), 10.5, true, false} << latin << latin
                << "太字" << "10.5" << "10.5";
        }
    }
    void startsFromTheGivenValues()
    {
        QFETCH(FontSettings, start);
        QFETCH(QString, faceText);
        QFETCH(QString, faceEntry);
        QFETCH(QString, styleEntry);
        QFETCH(QString, sizeText);
        QFETCH(QString, sizeEntry);
        FontChooserDialog dialog(start);
        Fields fields(dialog);
        QVERIFY(fields.complete());
        QCOMPARE(fields.faceEdit->text(), faceText);
        QCOMPARE(CurrentText(fields.faceList), faceEntry);
        QCOMPARE(fields.styleEdit->text(), styleEntry);
        QCOMPARE(CurrentText(fields.styleList), styleEntry);
        QCOMPARE(fields.sizeEdit->text(), sizeText);
        QCOMPARE(CurrentText(fields.sizeList), sizeEntry);
        QVERIFY(fields.ok->isEnabled());
        QCOMPARE(fields.message->text(), QString());
        QCOMPARE(dialog.chosenFont(), start);
        QCOMPARE(fields.sample->font(), FontFromSettings(start));

        // Confirmed untouched, it hands back what it was given.
        dialog.show();
        QTest::keyClick(fields.faceEdit, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenFont(), start);
    }

    void handsBackOnlyWhatTheUserChanged_data()
    {
        QTest::addColumn<FontSettings>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("value");
        QTest::addColumn<FontSettings>("expected");
        const QString mincho = ListedName("IPAMincho");
        const QString pGothic = ListedName("IPAPGothic");
        const std::string minchoName = mincho.toStdString();
        const FontSettings lowerCase{"ipapgothic", 10.5, false, true};

        QTest::newRow("face from the list")
            << Designed << "click face" << mincho << FontSettings{minchoName, 9, true, false};
        QTest::newRow("face typed whole")
            << Designed << "commit face" << mincho << FontSettings{minchoName, 9, true, false};
        QTest::newRow("face typed in part")
            << Designed << "commit face" << mincho.left(5)
            << FontSettings{minchoName, 9, true, false};
        QTest::newRow("face picked and the stored one picked again")
            << Designed << "click face, then back" << mincho << Designed;
        QTest::newRow("style: regular")
            << Designed << "click style" << "標準" << FontSettings{"ＭＳ Ｐゴシック", 9, false, false};
        QTest::newRow("style: bold italic") << Designed << "click style" << "太字 斜体"
                                            << FontSettings{"ＭＳ Ｐゴシック", 9, true, true};
        QTest::newRow("style: up arrow in its field")
            << Designed << "key style" << "up" << FontSettings{"ＭＳ Ｐゴシック", 9, false, true};
        QTest::newRow("size from the list")
            << Designed << "click size" << "12" << FontSettings{"ＭＳ Ｐゴシック", 12, true, false};
        QTest::newRow("size typed") << Designed << "type size" << "12"
                                    << FontSettings{"ＭＳ Ｐゴシック", 12, true, false};
        QTest::newRow("size typed with four decimals")
            << Designed << "type size" << "10.1234"
            << FontSettings{"ＭＳ Ｐゴシック", 10.1234, true, false};
        QTest::newRow("size typed in full width") << Designed << "commit size" << "１２．５"
                                                  << FontSettings{"ＭＳ Ｐゴシック", 12.5, true, false};
        QTest::newRow("size: down arrow in its field")
            << Designed << "key size" << "down" << FontSettings{"ＭＳ Ｐゴシック", 10, true, false};
        QTest::newRow("installed face in other letter case, size changed")
            << lowerCase << "type size" << "20" << FontSettings{"ipapgothic", 20, false, true};
        QTest::newRow("installed face in other letter case, picked by its listed name")
            << lowerCase << "click face" << mincho << FontSettings{minchoName, 10.5, false, true};
        QTest::newRow("installed face in other letter case, its own entry clicked")
            << lowerCase << "click face" << pGothic << lowerCase;
        QTest::newRow("installed face in other letter case, picked again")
            << lowerCase << "click face, then back" << mincho << lowerCase;
    }
    void handsBackOnlyWhatTheUserChanged()
    {
        QFETCH(FontSettings, start);
        QFETCH(QString, action);
        QFETCH(QString, value);
        QFETCH(FontSettings, expected);
        FontChooserDialog dialog(start);
        Fields fields(dialog);
        QVERIFY(fields.complete());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        if (action == "click face") {
            ClickEntry(fields.faceList, value);
        } else if (action == "click face, then back") {
            const QString startEntry = CurrentText(fields.faceList);
            ClickEntry(fields.faceList, value);
            QCOMPARE(dialog.chosenFont().name, value.toStdString());
            ClickEntry(fields.faceList, startEntry);
            QCOMPARE(fields.faceEdit->text(), QString::fromStdString(start.name));
        } else if (action == "commit face") {
            CommitText(fields.faceEdit, value);
            QCOMPARE(fields.faceEdit->text(), value);
        } else if (action == "click style") {
            ClickEntry(fields.styleList, value);
            QCOMPARE(fields.styleEdit->text(), value);
        } else if (action == "key style") {
            QTest::keyClick(fields.styleEdit, value == "up" ? Qt::Key_Up : Qt::Key_Down);
        } else if (action == "click size") {
            ClickEntry(fields.sizeList, value);
            QCOMPARE(fields.sizeEdit->text(), value);
        } else if (action == "type size") {
            TypeKeys(fields.sizeEdit, value);
        } else if (action == "commit size") {
            CommitText(fields.sizeEdit, value);
        } else if (action == "key size") {
            QTest::keyClick(fields.sizeEdit, value == "up" ? Qt::Key_Up : Qt::Key_Down);
        } else {
            QFAIL(qPrintable("no such action: " + action));
        }
        QCOMPARE(dialog.chosenFont(), expected);
        QCOMPARE(fields.sample->font(), FontFromSettings(expected));
        QVERIFY(fields.ok->isEnabled());
        QTest::keyClick(fields.sizeEdit, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.chosenFont(), expected);
    }

    void refusesWhatIsNoFaceOrSize_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString outOfRange = SizeProblemText(Problem::OutOfRange);
        const QString sizeEdit = ObjectName::SizeEdit;
        const QString faceEdit = ObjectName::FaceEdit;
        QTest::newRow("size zero") << sizeEdit << "0" << outOfRange;
        QTest::newRow("size above the largest") << sizeEdit << "1639" << outOfRange;
        QTest::newRow("size in letters")
            << sizeEdit << "abc" << SizeProblemText(Problem::NotANumber);
        QTest::newRow("size emptied") << sizeEdit << "" << SizeProblemText(Problem::NotANumber);
        QTest::newRow("size with five decimals")
            << sizeEdit << "10.12345" << SizeProblemText(Problem::TooManyDecimals);
        QTest::newRow("face not installed") << faceEdit << "Vorure No Such Face"
                                            << "一覧にないフォント名です。";
        QTest::newRow("face emptied") << faceEdit << "" << "一覧にないフォント名です。";
    }
    void refusesWhatIsNoFaceOrSize()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        FontChooserDialog dialog(Designed);
        Fields fields(dialog);
        QVERIFY(fields.complete());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *edit = dialog.findChild<QLineEdit *>(field);
        const QString before = edit->text();

        TypeKeys(edit, text);
        QCOMPARE(edit->text(), text);
        QVERIFY(!fields.ok->isEnabled());
        QCOMPARE(fields.message->text(), message);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // Put right, the choice is the start again.
        CommitText(edit, before);
        QVERIFY(fields.ok->isEnabled());
        QCOMPARE(fields.message->text(), QString());
        QCOMPARE(dialog.chosenFont(), Designed);
    }

    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("result");
        const int alt = Qt::AltModifier;
        QTest::newRow("Alt+F") << int(Qt::Key_F) << alt << QString(ObjectName::FaceEdit) << -1;
        QTest::newRow("Alt+Y") << int(Qt::Key_Y) << alt << QString(ObjectName::StyleEdit) << -1;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << alt << QString(ObjectName::SizeEdit) << -1;
        QTest::newRow("Alt+A") << int(Qt::Key_A) << alt << QString(ObjectName::AllFaces) << -1;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "" << int(QDialog::Accepted);
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "" << int(QDialog::Rejected);
    }
    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focus);
        QFETCH(int, result);
        FontChooserDialog dialog(Designed);
        dialog.setResult(-1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget()->objectName(), ObjectName::FaceEdit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(dialog.result(), result);
        if (focus.isEmpty())
            return;
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The field's text is selected, so what is typed next replaces it.
        if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            QCOMPARE(field->selectedText(), field->text());
    }

    void tabOrderFollowsTheLayout()
    {
        FontChooserDialog dialog(Designed);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QStringList order;
        for (int i = 0; i < 7; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order,
                 QStringList({ObjectName::FaceEdit, ObjectName::StyleEdit, ObjectName::SizeEdit,
                              ObjectName::OkButton, ObjectName::CancelButton,
                              ObjectName::AllFaces, ObjectName::FaceEdit}));
    }

    void listsJapaneseFacesUnlessAllAreAsked()
    {
        FontChooserDialog dialog(Designed);
        Fields fields(dialog);
        QVERIFY(fields.complete());
        const QString storedEntry = CurrentText(fields.faceList);
        const QStringList japanese = ChooserFaces(false, {});
        QCOMPARE(Entries(fields.faceList), QStringList{storedEntry} + japanese);

        fields.allFaces->setChecked(true);
        QCOMPARE(Entries(fields.faceList), QStringList{storedEntry} + ChooserFaces(true, {}));
        QCOMPARE(CurrentText(fields.faceList), storedEntry);

        // A face picked while all are shown stays listed when they are not.
        const QString latin = LatinFace();
        if (latin.isEmpty())
            QSKIP("every installed face writes Japanese");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ClickEntry(fields.faceList, latin);
        fields.allFaces->setChecked(false);
        QVERIFY(Entries(fields.faceList).contains(latin));
        QCOMPARE(CurrentText(fields.faceList), latin);
        QCOMPARE(dialog.chosenFont().name, latin.toStdString());
        QCOMPARE(Entries(fields.faceList).size(), japanese.size() + 2);
    }

    void faceHiddenByTheListIsTakenWhenTypedWhole()
    {
        const QString latin = LatinFace();
        if (latin.isEmpty())
            QSKIP("every installed face writes Japanese");
        FontChooserDialog dialog(Designed);
        Fields fields(dialog);
        QVERIFY(fields.complete());
        CommitText(fields.faceEdit, latin.toLower());
        QCOMPARE(CurrentText(fields.faceList), latin);
        QCOMPARE(dialog.chosenFont(), (FontSettings{latin.toStdString(), 9, true, false}));
        QVERIFY(fields.ok->isEnabled());
    }

    void opensOverItsParentWhollyOnScreen_data()
    {
        QTest::addColumn<QString>("corner");
        QTest::newRow("middle") << "middle";
        QTest::newRow("bottom right") << "bottom right";
        QTest::newRow("top left") << "top left";
    }
    void opensOverItsParentWhollyOnScreen()
    {
        QFETCH(QString, corner);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget parent;
        parent.resize(351, 128);
        const QPoint place = corner == "middle" ? available.center() - QPoint(175, 64)
            : corner == "top left"              ? available.topLeft()
                                                : available.bottomRight() - QPoint(350, 127);
        parent.move(place);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        FontChooserDialog dialog(Designed, &parent);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect outer = dialog.frameGeometry();
        QVERIFY2(available.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(outer.x())
                                                           .arg(outer.y())
                                                           .arg(outer.width())
                                                           .arg(outer.height())));
        if (corner == "middle")
            QVERIFY((outer.center() - parent.frameGeometry().center()).manhattanLength() <= 2);
        else
            QVERIFY(outer.intersects(parent.frameGeometry()));
    }
};

QTEST_MAIN(TestFontChooser)
#include "tst_fontchooser.moc"
