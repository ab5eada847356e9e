// The program's way through its windows: the strip, the settings window that replaces it on a
// double click, and the strip again once the settings window is done with.

#include "app/windowflow.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"

#include "scriptedchooser.h"
#include "settingsfixture.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

namespace {

QPushButton *Button(QWidget *window, const QString &name)
{
    return window->findChild<QPushButton *>(name);
}

} // namespace

class TestWindowFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }

    void wholeRoadThroughTheWindows()
    {
        SettingsFixture settings;
        auto chooser = std::make_unique<ScriptedChooser>();
        ScriptedChooser *script = chooser.get();
        script->colorAnswers = {QColor(0, 0, 0x80)};
        script->fontAnswers = {FontSettings{"IPAPGothic", 14, false, false}};
        WindowFlow flow(settings.path(), std::move(chooser));
        QSignalSpy finished(&flow, &WindowFlow::finished);

        flow.showStrip();
        QPointer<StripWindow> strip = flow.strip();
        QVERIFY(strip && strip->isVisible());
        QTest::mouseDClick(strip->findChild<QLabel *>(ObjectName::Label1), Qt::LeftButton);
        QCOMPARE(IniLine(settings, "BKCOLOR"), QByteArray("BKCOLOR=-2147483647"));
        QVERIFY(!flow.strip());
        QVERIFY(QTest::qWaitFor([&] { return !strip; })); // unloaded whole
        SettingsWindow *window = flow.settingsWindow();
        QVERIFY(window && window->isVisible());

        QTest::mouseClick(Button(window, ObjectName::Command3), Qt::LeftButton);
        QTest::mouseClick(Button(window, ObjectName::Command2), Qt::LeftButton);
        QTest::mouseClick(Button(window, ObjectName::Command1), Qt::LeftButton);
        QVERIFY(!flow.settingsWindow());
        strip = flow.strip();
        QVERIFY(strip && strip->isVisible());
        const auto *label = strip->findChild<QLabel *>(ObjectName::Label1);
        QCOMPARE(label->font().family(), QStringLiteral("IPAPGothic"));
        QCOMPARE(label->font().pointSizeF(), 14.0);
        QCOMPARE(strip->palette().color(QPalette::Window), QColor(0, 0, 0x80));
        QCOMPARE(strip->size(), label->size());
        QCOMPARE(finished.count(), 0);

        QTest::mouseDClick(const_cast<QLabel *>(label), Qt::LeftButton);
        QTest::mouseClick(Button(flow.settingsWindow(), ObjectName::Command5), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!flow.strip() && !flow.settingsWindow());
    }

    void stripClosedByTheWindowManagerEndsTheProgram()
    {
        SettingsFixture settings;
        WindowFlow flow(settings.path(), std::make_unique<ScriptedChooser>());
        QSignalSpy finished(&flow, &WindowFlow::finished);
        flow.showStrip();
        QVERIFY(!flow.strip()->close());
        QCOMPARE(finished.count(), 1);
        QVERIFY(!flow.strip());
        QVERIFY(!settings.exists());
    }

    void unchangedReadOnlyFileGetsNoMessage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("O K") << QString(ObjectName::Command1);
        QTest::newRow("background cancelled") << QString(ObjectName::Command3);
        QTest::newRow("text colour cancelled") << QString(ObjectName::Command4);
        QTest::newRow("hand-over from the strip") << QString();
    }
    void unchangedReadOnlyFileGetsNoMessage()
    {
        // Nothing to change, nothing to write: a file kept read-only on purpose is no failure.
        QFETCH(QString, button);
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=IPAGothic\nSize=9\nBold=True\nItalic=False\n"
                       "BKCOLOR=-2147483647\nFTCOLOR=255\n");
        QCOMPARE(::chmod(settings.path().c_str(), 0444), 0);
        const FileState before = FileState::of(settings.path());

        WindowFlow flow(settings.path(), std::make_unique<ScriptedChooser>());
        flow.showStrip();
        QTest::mouseDClick(flow.strip()->findChild<QLabel *>(ObjectName::Label1), Qt::LeftButton);
        SettingsWindow *window = flow.settingsWindow();
        QVERIFY(window);
        QSignalSpy confirmed(window, &SettingsWindow::confirmed);
        if (!button.isEmpty())
            QTest::mouseClick(Button(window, button), Qt::LeftButton);
        QCOMPARE(confirmed.count(), button == ObjectName::Command1 ? 1 : 0);
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!widget->findChild<QMessageBox *>(ObjectName::SaveFailureMessage));
        QVERIFY(FileState::of(settings.path()) == before);
    }

    void failedSaveOnHandOverIsToldOnceAndTheHandOverGoesOn()
    {
        SettingsFixture settings;
        std::filesystem::create_directory(settings.path());
        WindowFlow flow(settings.path(), std::make_unique<ScriptedChooser>());
        flow.showStrip();
        QTest::mouseDClick(flow.strip()->findChild<QLabel *>(ObjectName::Label1),
                           Qt::LeftButton);
        SettingsWindow *window = flow.settingsWindow();
        QVERIFY(window);
        QCOMPARE(window->findChildren<QMessageBox *>().size(), qsizetype(1));
    }
};

QTEST_MAIN(TestWindowFlow)
#include "tst_windowflow.moc"
