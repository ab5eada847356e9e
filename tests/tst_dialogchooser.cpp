#include "settingswindow/dialogchooser.h"
#include "ui/fontmapping.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

// Plays the user at the modal dialog once it is open.
void WhenDialogOpens(std::function<void(QDialog *)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
    });
}

class TestDialogChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }

    void fontDialogClosedWithoutChangeHandsBackNothing_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<FontSettings>("start");
        // The dialog shows this face through its substitute and bold as regular.
        QTest::newRow("ok, substituted face") << true << FontSettings{"ＭＳ Ｐゴシック", 9, true, false};
        QTest::newRow("cancel, substituted face") << false << FontSettings{"ＭＳ Ｐゴシック", 9, true, false};
        QTest::newRow("ok, fractional size") << true << FontSettings{"IPAGothic", 10.5, false, true};
        QTest::newRow("cancel") << false << FontSettings{"IPAMincho", 12, false, false};
    }
    void fontDialogClosedWithoutChangeHandsBackNothing()
    {
        QFETCH(bool, accept);
        QFETCH(FontSettings, start);
        DialogChooser chooser;
        WhenDialogOpens([accept](QDialog *dialog) {
            QVERIFY(qobject_cast<QFontDialog *>(dialog));
            accept ? dialog->accept() : dialog->reject();
        });
        QCOMPARE(chooser.chooseFont(start, nullptr), std::optional<FontSettings>());
    }

    void fontDialogHandsBackTheUsersChoice()
    {
        DialogChooser chooser;
        WhenDialogOpens([](QDialog *dialog) {
            auto *fontDialog = qobject_cast<QFontDialog *>(dialog);
            QFont chosen(QStringLiteral("IPAMincho"));
            chosen.setPointSizeF(14);
            chosen.setItalic(false);
            fontDialog->setCurrentFont(chosen);
            dialog->accept();
        });
        const auto chosen = chooser.chooseFont({"ＭＳ Ｐゴシック", 9, true, false}, nullptr);
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(chosen->name), QStringLiteral("IPAMincho"));
        QCOMPARE(chosen->size, 14.0);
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
