#include "settingswindow/dialogchooser.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"

#include "dialogdriver.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QtTest>

class TestDialogChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }

    void fontChooserHandsBackOnlyAConfirmedChange_data()
    {
        QTest::addColumn<FontSettings>("start");
        QTest::addColumn<QString>("typedSize");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<std::optional<FontSettings>>("expected");
        const FontSettings designed{"ＭＳ Ｐゴシック", 9, true, false};
        const FontSettings fractional{"IPAGothic", 10.5, false, true};
        QTest::newRow("ok, untouched") << designed << "" << true << std::optional<FontSettings>();
        QTest::newRow("cancel, untouched")
            << designed << "" << false << std::optional<FontSettings>();
        QTest::newRow("ok, size changed")
            << designed << "12" << true
            << std::optional<FontSettings>(FontSettings{"ＭＳ Ｐゴシック", 12, true, false});
        QTest::newRow("cancel, size changed")
            << designed << "12" << false << std::optional<FontSettings>();
        QTest::newRow("ok, fractional size untouched")
            << fractional << "" << true << std::optional<FontSettings>();
        QTest::newRow("ok, size typed as it was") << fractional << "10.50" << true
                                                  << std::optional<FontSettings>();
    }
    void fontChooserHandsBackOnlyAConfirmedChange()
    {
        QFETCH(FontSettings, start);
        QFETCH(QString, typedSize);
        QFETCH(bool, accept);
        QFETCH(std::optional<FontSettings>, expected);
        QWidget parent;
        DialogChooser chooser;
        WhenDialogOpens([&parent, typedSize, accept](QDialog *dialog) {
            QCOMPARE(dialog->objectName(), ObjectName::FontDialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("フォント"));
            QCOMPARE(dialog->parentWidget(), &parent);
            QVERIFY(dialog->isModal());
            auto *size = dialog->findChild<QLineEdit *>(ObjectName::SizeEdit);
            QVERIFY(size);
            if (!typedSize.isEmpty()) {
                size->selectAll();
                QTest::keyClicks(size, typedSize);
            }
            QTest::keyClick(size, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(chooser.chooseFont(start, &parent), expected);
    }

    void colourDialogStartsFromTheGivenColour_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<std::optional<QColor>>("expected");
        QTest::newRow("ok") << true << std::optional<QColor>(QColor(0xa6, 0xca, 0xf0));
        QTest::newRow("cancel") << false << std::optional<QColor>();
    }
    void colourDialogStartsFromTheGivenColour()
    {
        QFETCH(bool, accept);
        QFETCH(std::optional<QColor>, expected);
        DialogChooser chooser;
        WhenDialogOpens([accept](QDialog *dialog) {
            auto *colorDialog = qobject_cast<QColorDialog *>(dialog);
            QVERIFY(colorDialog);
            QVERIFY(colorDialog->testOption(QColorDialog::DontUseNativeDialog));
            QCOMPARE(colorDialog->currentColor(), QColor(0xa6, 0xca, 0xf0));
            accept ? dialog->accept() : dialog->reject();
        });
        QCOMPARE(chooser.chooseColor(QColor(0xa6, 0xca, 0xf0), nullptr), expected);
    }
};

QTEST_MAIN(TestDialogChooser)
#include "tst_dialogchooser.moc"
