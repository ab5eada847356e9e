#include "settingswindow/dialogchooser.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <functional>

// Plays the user at the modal dialog once it is open.
void WhenDialogOpens(std::function<void(QDialog *)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        // A check that fails returns early; whatever is open must not stay open and hang the test
        // until the watchdog ends it.
        const auto closeLeftOpen = qScopeGuard([modal] {
            if (!modal || !modal->isVisible())
                return;
            if (auto *dialog = qobject_cast<QDialog *>(modal.data()))
                dialog->reject();
            else
                modal->close();
        });
        auto *dialog = qobject_cast<QDialog *>(modal.data());
        QVERIFY(dialog);
        act(dialog);
    });
}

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
            auto *size = dialog->findChild<QLineEdit *>(QStringLiteral("SizeEdit"));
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

    // A check made to fail at the open dialog, as an expected failure: the dialog must close at
    // once, not when a backstop far later closes it for a test that would otherwise hang.
    void failedCheckAtTheDialogClosesIt_data()
    {
        QTest::addColumn<bool>("fontDialog");
        QTest::newRow("font dialog") << true;
        QTest::newRow("colour dialog") << false;
    }
    void failedCheckAtTheDialogClosesIt()
    {
        QFETCH(bool, fontDialog);
        DialogChooser chooser;
        bool checked = false;
        WhenDialogOpens([&checked](QDialog *) {
            checked = true;
            QEXPECT_FAIL("", "the check is made to fail", Abort);
            QVERIFY(false);
        });
        bool backstopClosed = false;
        QTimer backstop;
        backstop.setSingleShot(true);
        connect(&backstop, &QTimer::timeout, this, [&backstopClosed] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                backstopClosed = true;
                modal->close();
            }
        });
        backstop.start(5000);
        QWidget parent;
        const bool changed = fontDialog
                ? chooser.chooseFont(FontSettings{"ＭＳ Ｐゴシック", 9, true, false}, &parent)
                          .has_value()
                : chooser.chooseColor(QColor(0xa6, 0xca, 0xf0), &parent).has_value();
        QVERIFY(checked);
        QVERIFY(!backstopClosed);
        QVERIFY(!changed);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestDialogChooser)
#include "tst_dialogchooser.moc"
