#include "settings/appearance.h"
#include "settings/inivalues.h"
#include "settingswindow/appearancechooser.h"
#include "settingswindow/dialogchooser.h"
#include "settingswindow/settingswindow.h"
#include "strip/stripwindow.h"
#include "datetext/eradatetext.h"
#include "ui/fontmapping.h"
#include "ui/objectnames.h"
#include "ui/olecolor.h"

#include "scriptedchooser.h"
#include "settingsfixture.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include <array>
#include <deque>
#include <functional>
#include <tuple>

#include <sys/stat.h>

namespace {

QPushButton *Button(QWidget *window, const QString &name)
{
    return window->findChild<QPushButton *>(name);
}

// The colour most of the image shows.
QColor MostCommonColor(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return most == counts.cend() ? QColor() : QColor(most.key());
}

// The smallest rectangle holding every dark pixel.
QRect DarkPixels(const QImage &image)
{
    QRect dark;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 128)
                dark |= QRect(x, y, 1, 1);
        }
    }
    return dark;
}

} // namespace

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }

    void laidOutAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        // Twips at 96 DPI: 15 to the pixel.
        QTest::newRow("font")
            << QString(ObjectName::Command2) << "フォントの変更" << QRect(16, 64, 97, 25);
        QTest::newRow("text colour")
            << QString(ObjectName::Command4) << "文字色" << QRect(128, 64, 97, 25);
        QTest::newRow("background")
            << QString(ObjectName::Command3) << "背景色" << QRect(240, 64, 97, 25);
        QTest::newRow("ok") << QString(ObjectName::Command1) << "O K" << QRect(16, 96, 145, 25);
        QTest::newRow("exit")
            << QString(ObjectName::Command5) << "アプリケーションの終了" << QRect(192, 96, 145, 25);
    }
    void laidOutAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        SettingsFixture settings;
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        QCOMPARE(window.windowTitle(), QStringLiteral("設定画面"));
        QCOMPARE(window.size(), QSize(351, 128));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(255, 192, 192));

        const auto *preview = window.findChild<QLabel *>(ObjectName::Label3);
        QCOMPARE(preview->geometry(), QRect(16, 0, 321, 57));
        QVERIFY(preview->autoFillBackground());

        const QPushButton *button = window.findChild<QPushButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->geometry(), geometry);
    }

    void chooserButtonsShowTheirColour()
    {
        SettingsFixture settings;
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        for (const QLatin1String name :
             {ObjectName::Command2, ObjectName::Command3, ObjectName::Command4})
            QCOMPARE(Button(&window, name)->palette().color(QPalette::Button), QColor(192, 192, 255));
        QCOMPARE(Button(&window, ObjectName::Command1)->palette().color(QPalette::Button),
                 window.style()->standardPalette().color(QPalette::Button));
    }

    void chooserButtonsArePaintedFlatInTheirColour_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        for (const QString name :
             {ObjectName::Command2, ObjectName::Command4, ObjectName::Command3}) {
            for (const char *state : {"up", "focused", "pressed"})
                QTest::addRow("%s %s", qPrintable(name), state)
                    << name << QString::fromLatin1(state);
        }
    }
    void chooserButtonsArePaintedFlatInTheirColour()
    {
        QFETCH(QString, name);
        QFETCH(QString, state);
        SettingsFixture settings;
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton *button = Button(&window, name);
        (state == "focused" ? button : Button(&window, ObjectName::Command1))->setFocus();
        button->setDown(state == "pressed");
        const QImage image = button->grab().toImage();

        QCOMPARE(MostCommonColor(image), QColor(192, 192, 255));
        // Raised, the top-left edge is lit; pressed, it is in shadow.
        QCOMPARE(image.pixelColor(0, 0).lightness() < 128, state == "pressed");
        // The dotted focus rectangle runs above the caption.
        int dots = 0;
        for (int x = 3; x < image.width() - 3; ++x)
            dots += image.pixelColor(x, 3).lightness() < 128 ? 1 : 0;
        QCOMPARE(dots > image.width() / 4, state == "focused");
    }

    void previewTextStartsInTheTopLeftCorner_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<bool>("cutOff");
        QTest::newRow("designed size") << QByteArray("9") << false;
        QTest::newRow("larger") << QByteArray("16") << false;
        QTest::newRow("too large for the preview") << QByteArray("72") << true;
    }
    void previewTextStartsInTheTopLeftCorner()
    {
        QFETCH(QByteArray, size);
        QFETCH(bool, cutOff);
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=ＭＳ Ｐゴシック\nSize=" + size
                       + "\nBold=True\nFTCOLOR=0\nBKCOLOR=16777215\n");
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        auto *preview = window.findChild<QLabel *>(ObjectName::Label3);
        QCOMPARE(preview->alignment(), Qt::AlignLeft | Qt::AlignTop);
        const QRect ink = DarkPixels(preview->grab().toImage());
        QVERIFY(!ink.isEmpty());
        // Only the first character's side bearing to the left of it.
        QVERIFY2(ink.left() < preview->fontMetrics().averageCharWidth() / 2,
                 qPrintable(QString::number(ink.left())));
        if (cutOff) {
            // Its top is whole; the right and the bottom are cut off at the edges.
            QVERIFY2(ink.top() > 0, qPrintable(QString::number(ink.top())));
            QCOMPARE(ink.right(), preview->width() - 1);
            QCOMPARE(ink.bottom(), preview->height() - 1);
        } else {
            // Within the first line's height from the top, not in the middle.
            QVERIFY2(ink.bottom() < preview->fontMetrics().height(),
                     qPrintable(QString::number(ink.bottom())));
        }
    }

    void realFontChooserChangesOnlyWhatTheUserChanged_data()
    {
        QTest::addColumn<QString>("typedSize");
        QTest::addColumn<int>("closingKey");
        QTest::addColumn<QByteArrayList>("expected");
        QTest::newRow("only the size, confirmed")
            << "12" << int(Qt::Key_Return)
            << QByteArrayList{"NAME=ＭＳ Ｐゴシック", "Size=12", "Bold=True", "Italic=False"};
        QTest::newRow("the size, cancelled")
            << "12" << int(Qt::Key_Escape)
            << QByteArrayList{"NAME=ＭＳ Ｐゴシック", "Size=9", "Bold=True", "Italic=False"};
    }
    void realFontChooserChangesOnlyWhatTheUserChanged()
    {
        QFETCH(QString, typedSize);
        QFETCH(int, closingKey);
        QFETCH(QByteArrayList, expected);
        SettingsFixture settings;
        DialogChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool played = false;
        QTimer::singleShot(0, &window, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // A check that fails returns early; the dialog must not stay open and hang the test.
            const auto closeLeftOpen = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            QCOMPARE(dialog->objectName(), ObjectName::FontDialog);
            QCOMPARE(dialog->parentWidget(), &window);
            auto *size = dialog->findChild<QLineEdit *>(ObjectName::SizeEdit);
            QVERIFY(size);
            size->selectAll();
            QTest::keyClicks(size, typedSize);
            QTest::keyClick(size, Qt::Key(closingKey));
            played = true;
        });
        QTest::mouseClick(Button(&window, ObjectName::Command2), Qt::LeftButton);
        QVERIFY(played);

        QTest::mouseClick(Button(&window, ObjectName::Command1), Qt::LeftButton);
        for (const QByteArray &line : expected)
            QCOMPARE(IniLine(settings, line.left(line.indexOf('='))), line);
    }

    void focusStartsOnFontButtonAndFollowsTheDesignedOrder()
    {
        SettingsFixture settings;
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), Button(&window, ObjectName::Command2));
        QStringList order;
        for (int i = 0; i < 5; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order,
                 QStringList({ObjectName::Command2, ObjectName::Command1, ObjectName::Command3,
                              ObjectName::Command4, ObjectName::Command5}));
    }

    // Return and keypad Enter press the focused button as Space does, on every button: down
    // while the key is held, clicked when it comes up.
    void everyButtonPressesOnReturnEnterAndSpace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const std::array<std::tuple<const char *, Qt::Key, Qt::KeyboardModifiers>, 3> keys{{
            {"Return", Qt::Key_Return, Qt::NoModifier},
            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
            {"Space", Qt::Key_Space, Qt::NoModifier},
        }};
        for (const QString name : {ObjectName::Command2, ObjectName::Command4,
                                   ObjectName::Command3, ObjectName::Command1,
                                   ObjectName::Command5}) {
            for (const auto &[keyName, key, modifiers] : keys)
                QTest::addRow("%s %s", qPrintable(name), keyName)
                    << name << int(key) << int(modifiers);
        }
    }
    void everyButtonPressesOnReturnEnterAndSpace()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SettingsFixture settings;
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton *button = Button(&window, name);
        button->setFocus();
        QSignalSpy clicked(button, &QAbstractButton::clicked);

        QTest::keyPress(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(button->isDown());
        QCOMPARE(clicked.count(), 0);
        QTest::keyRelease(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked.count(), 1);
    }

    // With a modifier, Return is some other command, never a press.
    void returnWithModifierPressesNothing()
    {
        SettingsFixture settings;
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton *button = Button(&window, ObjectName::Command1);
        button->setFocus();
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(button, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(clicked.count(), 0);
    }

    // The focused button shows the same dotted rectangle, whatever its style: on its top line
    // every other pixel is dark; without the focus, none is.
    void everyButtonShowsTheSameDottedFocusMark_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString name : {ObjectName::Command2, ObjectName::Command4,
                                   ObjectName::Command3, ObjectName::Command1,
                                   ObjectName::Command5})
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyButtonShowsTheSameDottedFocusMark()
    {
        QFETCH(QString, name);
        SettingsFixture settings;
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton *button = Button(&window, name);
        const auto darkPixels = [](const QImage &image, int y) {
            QList<int> dark;
            for (int x = 4; x < image.width() - 4; ++x) {
                if (image.pixelColor(x, y).lightness() < 128)
                    dark << x;
            }
            return dark;
        };

        Button(&window, name == ObjectName::Command2 ? ObjectName::Command1 : ObjectName::Command2)
            ->setFocus();
        QVERIFY(!button->hasFocus());
        QCOMPARE(darkPixels(button->grab().toImage(), 3), QList<int>());

        button->setFocus();
        QVERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        for (const int y : {3, focused.height() - 4}) {
            const QList<int> dark = darkPixels(focused, y);
            QVERIFY2(dark.size() >= (focused.width() - 8) / 2 - 1,
                     qPrintable(QStringLiteral("row %1: %2 dark pixels").arg(y).arg(dark.size())));
            for (qsizetype i = 1; i < dark.size(); ++i)
                QCOMPARE(dark[i] - dark[i - 1], 2);
        }
    }

    // The designed colours are system colours: under a dark desktop (Breeze Dark's kdeglobals on
    // KDE) the preview shows them dark with light text, without Qt's desktop theme, as the
    // program starts Qt; the window's own designed colours stay as they are.
    void designedColoursFollowADarkDesktop()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nBKCOLOR=-2147483647\nFTCOLOR=-2147483630\n");
        QVERIFY(QDir(settings.folder()).mkdir(QStringLiteral("config")));
        QVERIFY(WriteFile(settings.pathOf(QStringLiteral("config/kdeglobals")),
                          "[Colors:Button]\nBackgroundNormal=41,44,48\nForegroundNormal=252,252,252\n"
                          "[Colors:Window]\nBackgroundNormal=32,35,38\nForegroundNormal=252,252,252\n"));
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", oldConfig);
            qputenv("XDG_CURRENT_DESKTOP", oldDesktop);
            QGuiApplication::setDesktopSettingsAware(true);
        });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.folder() + QStringLiteral("/config")));
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        QGuiApplication::setDesktopSettingsAware(false);

        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        const auto *preview = window.findChild<QLabel *>(ObjectName::Label3);
        QVERIFY(preview->palette().color(QPalette::Window).lightness() < 100);
        QCOMPARE(preview->palette().color(QPalette::WindowText), QColor(252, 252, 252));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(255, 192, 192));
    }

    void placedInTheStripsCorner()
    {
        SettingsFixture settings;
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect outer = window.frameGeometry();
        QCOMPARE(outer.x() + outer.width(), screen.width());
        QCOMPARE(outer.y() + outer.height(), screen.height() - 27);
    }

    void previewShowsStoredLookAndToday()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=ＭＳ 明朝\nSize=14.5\nBold=False\nItalic=True\n"
                       "BKCOLOR=0\nFTCOLOR=16777215\n");
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        const auto *preview = window.findChild<QLabel *>(ObjectName::Label3);
        QCOMPARE(preview->text(), QString::fromStdString(MakeEraDateText()));
        QCOMPARE(window.previewFont(), (FontSettings{"ＭＳ 明朝", 14.5, false, true}));
        // Drawn with the IPA face, the stored name kept beside it.
        QCOMPARE(QFontInfo(preview->font()).family(), QStringLiteral("IPAMincho"));
        QVERIFY(preview->font().families().contains(QStringLiteral("ＭＳ 明朝")));
        QCOMPARE(preview->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(preview->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    void okRewritesFontValuesCanonically_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArrayList>("expected");
        QTest::newRow("untouched canonical")
            << QByteArray("[FONT]\nNAME=IPAGothic\nSize=9\nBold=True\nItalic=False\n")
            << QByteArrayList{"NAME=IPAGothic", "Size=9", "Bold=True", "Italic=False"};
        QTest::newRow("other spellings")
            << QByteArray("[FONT]\nNAME= ＭＳ Ｐゴシック \nSize=10.50\nBold=true\nItalic=FALSE\n")
            << QByteArrayList{"NAME=ＭＳ Ｐゴシック", "Size=10.5", "Bold=True", "Italic=False"};
        QTest::newRow("comma and many digits")
            << QByteArray("[FONT]\nSize=10,123456\n")
            << QByteArrayList{"NAME=ＭＳ Ｐゴシック", "Size=10.1235", "Bold=True", "Italic=False"};
        QTest::newRow("no settings file")
            << QByteArray()
            << QByteArrayList{"NAME=ＭＳ Ｐゴシック", "Size=9", "Bold=True", "Italic=False"};
    }
    void okRewritesFontValuesCanonically()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArrayList, expected);
        SettingsFixture settings;
        if (!ini.isEmpty())
            settings.write(ini);
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        QSignalSpy confirmed(&window, &SettingsWindow::confirmed);
        QTest::mouseClick(Button(&window, ObjectName::Command1), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
        for (const QByteArray &line : expected)
            QCOMPARE(IniLine(settings, line.left(line.indexOf('='))), line);
        // The colours are not OK's to write.
        QCOMPARE(IniLine(settings, "BKCOLOR"), QByteArray());
    }

    void fontChoiceGoesToPreviewOnlyAndOkSavesIt()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=IPAGothic\nSize=9\nBold=True\nItalic=False\n");
        ScriptedChooser chooser;
        chooser.fontAnswers = {FontSettings{"IPAPMincho", 10.123456, false, true}};
        SettingsWindow window(settings.path(), chooser);
        QTest::mouseClick(Button(&window, ObjectName::Command2), Qt::LeftButton);
        QCOMPARE(chooser.fontStarts.at(0), (FontSettings{"IPAGothic", 9, true, false}));
        QCOMPARE(IniLine(settings, "NAME"), QByteArray("NAME=IPAGothic"));
        const auto *preview = window.findChild<QLabel *>(ObjectName::Label3);
        QCOMPARE(preview->font().family(), QStringLiteral("IPAPMincho"));

        QTest::mouseClick(Button(&window, ObjectName::Command1), Qt::LeftButton);
        QCOMPARE(IniLine(settings, "NAME"), QByteArray("NAME=IPAPMincho"));
        QCOMPARE(IniLine(settings, "Size"), QByteArray("Size=10.1235"));
        QCOMPARE(IniLine(settings, "Bold"), QByteArray("Bold=False"));
        QCOMPARE(IniLine(settings, "Italic"), QByteArray("Italic=True"));
    }

    void cancelledFontLeavesPreviewAsItWas()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=ＭＳ Ｐゴシック\nSize=11.5\n");
        ScriptedChooser chooser;
        chooser.fontAnswers = {std::nullopt};
        SettingsWindow window(settings.path(), chooser);
        const FontSettings before = window.previewFont();
        const QFont beforeFont = window.findChild<QLabel *>(ObjectName::Label3)->font();
        QTest::mouseClick(Button(&window, ObjectName::Command2), Qt::LeftButton);
        QCOMPARE(window.previewFont(), before);
        QCOMPARE(window.findChild<QLabel *>(ObjectName::Label3)->font(), beforeFont);
    }

    void fontChosenThenExitIsNotSavedButColourIs()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=IPAGothic\nBKCOLOR=-2147483647\n");
        ScriptedChooser chooser;
        chooser.fontAnswers = {FontSettings{"IPAMincho", 20, false, false}};
        chooser.colorAnswers = {QColor(0x12, 0x34, 0x56)};
        SettingsWindow window(settings.path(), chooser);
        QSignalSpy exit(&window, &SettingsWindow::exitRequested);
        QTest::mouseClick(Button(&window, ObjectName::Command2), Qt::LeftButton);
        QTest::mouseClick(Button(&window, ObjectName::Command3), Qt::LeftButton);
        // The colour is in the file as soon as the dialog closes.
        QCOMPARE(IniLine(settings, "BKCOLOR"), QByteArray("BKCOLOR=5649426"));
        QTest::mouseClick(Button(&window, ObjectName::Command5), Qt::LeftButton);
        QCOMPARE(exit.count(), 1);
        QCOMPARE(IniLine(settings, "NAME"), QByteArray("NAME=IPAGothic"));
        QCOMPARE(IniLine(settings, "BKCOLOR"), QByteArray("BKCOLOR=5649426"));
    }

    void colourChooserStartsFromStoredValueAndAppliesTheFile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("role");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<std::optional<QColor>>("answer");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("background chosen") << QString(ObjectName::Command3) << QByteArray("BKCOLOR")
                                           << int(QPalette::Window) << QByteArray("255")
                                           << std::optional<QColor>(QColor(0, 255, 0))
                                           << QByteArray("65280");
        QTest::newRow("text colour chosen")
            << QString(ObjectName::Command4) << QByteArray("FTCOLOR")
                                            << int(QPalette::WindowText) << QByteArray("0")
                                            << std::optional<QColor>(QColor(0, 0, 255))
                                            << QByteArray("16711680");
        QTest::newRow("system colour cancelled stays one")
            << QString(ObjectName::Command3) << QByteArray("BKCOLOR") << int(QPalette::Window)
            << QByteArray("&H80000001&") << std::optional<QColor>() << QByteArray("-2147483647");
        QTest::newRow("hex text cancelled becomes canonical")
            << QString(ObjectName::Command4) << QByteArray("FTCOLOR") << int(QPalette::WindowText)
            << QByteArray(" &H0000FF& ") << std::optional<QColor>() << QByteArray("255");
        QTest::newRow("bad text cancelled writes the designed value")
            << QString(ObjectName::Command4) << QByteArray("FTCOLOR") << int(QPalette::WindowText)
            << QByteArray("pink") << std::optional<QColor>() << QByteArray("-2147483630");
    }
    void colourChooserStartsFromStoredValueAndAppliesTheFile()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, key);
        QFETCH(int, role);
        QFETCH(QByteArray, stored);
        QFETCH(std::optional<QColor>, answer);
        QFETCH(QByteArray, written);
        SettingsFixture settings;
        settings.write("[FONT]\n" + key + "=" + stored + "\n");
        ScriptedChooser chooser;
        chooser.colorAnswers = {answer};
        SettingsWindow window(settings.path(), chooser);
        auto *preview = window.findChild<QLabel *>(ObjectName::Label3);

        // The preview shows something else than the file, so the chooser's start tells which.
        QPalette different = preview->palette();
        different.setColor(QPalette::ColorRole(role), QColor(1, 2, 3));
        preview->setPalette(different);

        QTest::mouseClick(Button(&window, button), Qt::LeftButton);
        const std::int32_t storedValue = ReadColorSetting(
            settings.path(), key == "BKCOLOR" ? BackColorSetting : ForeColorSetting);
        QCOMPARE(IniLine(settings, key), key + "=" + written);
        QCOMPARE(chooser.colorStarts.size(), size_t(1));
        QCOMPARE(preview->palette().color(QPalette::ColorRole(role)),
                 ColorFromOle(storedValue, preview->palette()));
        QCOMPARE(OleFromColor(preview->palette().color(QPalette::ColorRole(role))),
                 OleFromColor(ColorFromOle(written.toInt(), preview->palette())));
    }

    void windowManagerCloseCountsAsExit()
    {
        SettingsFixture settings;
        ScriptedChooser chooser;
        SettingsWindow window(settings.path(), chooser);
        window.show();
        QSignalSpy exit(&window, &SettingsWindow::exitRequested);
        QVERIFY(!window.close());
        QCOMPARE(exit.count(), 1);
    }

    void failedSaveIsToldAndTheWindowStays()
    {
        SettingsFixture settings;
        std::filesystem::create_directory(settings.path());
        ScriptedChooser chooser;
        chooser.colorAnswers = {QColor(Qt::red)};
        SettingsWindow window(settings.path(), chooser);
        window.show();
        QSignalSpy confirmed(&window, &SettingsWindow::confirmed);

        QTest::mouseClick(Button(&window, ObjectName::Command1), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 0);
        auto *message = window.findChild<QMessageBox *>(ObjectName::SaveFailureMessage);
        QVERIFY(message);
        QVERIFY(message->text().contains(QString::fromStdString(settings.path().string())));
        message->accept();
        QVERIFY(QTest::qWaitFor(
            [&] { return !window.findChild<QMessageBox *>(ObjectName::SaveFailureMessage); }));

        QTest::mouseClick(Button(&window, ObjectName::Command3), Qt::LeftButton);
        QVERIFY(window.findChild<QMessageBox *>(ObjectName::SaveFailureMessage));
        QVERIFY(window.isVisible());
        QVERIFY(std::filesystem::is_directory(settings.path()));
    }

    void okStoresOnlyWhatTheUserChanged()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nNAME=IPAGothic\nSize=9\nBold=True\nItalic=False\n");
        ScriptedChooser chooser;
        // The user changes the face and italic; meanwhile another program saves a size and bold.
        chooser.fontAnswers = {FontSettings{"IPAPMincho", 9, true, true}};
        chooser.whileOpen = [&] {
            QCOMPARE(WriteIniValues(settings.path(), "FONT", {{"Size", "12"}, {"Bold", "False"}}),
                     std::error_code());
        };
        SettingsWindow window(settings.path(), chooser);
        QTest::mouseClick(Button(&window, ObjectName::Command2), Qt::LeftButton);
        QSignalSpy confirmed(&window, &SettingsWindow::confirmed);
        QTest::mouseClick(Button(&window, ObjectName::Command1), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(settings.contents(),
                 QByteArray("[FONT]\nNAME=IPAPMincho\nSize=12\nBold=False\nItalic=True\n"));
    }

    void cancelledColourLeavesAColourSavedMeanwhile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("role");
        QTest::newRow("background") << QString(ObjectName::Command3) << QByteArray("BKCOLOR")
                                    << int(QPalette::Window);
        QTest::newRow("text colour") << QString(ObjectName::Command4) << QByteArray("FTCOLOR")
                                     << int(QPalette::WindowText);
    }
    void cancelledColourLeavesAColourSavedMeanwhile()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, key);
        QFETCH(int, role);
        SettingsFixture settings;
        settings.write("[FONT]\nBKCOLOR=&H80000001&\nFTCOLOR=&H80000012&\n");
        ScriptedChooser chooser;
        chooser.colorAnswers = {std::nullopt};
        chooser.whileOpen = [&] {
            QCOMPARE(WriteIniValue(settings.path(), "FONT", ToStd(key), "255"), std::error_code());
        };
        SettingsWindow window(settings.path(), chooser);
        QTest::mouseClick(Button(&window, button), Qt::LeftButton);
        QCOMPARE(IniLine(settings, key), key + "=255");
        // The preview shows what the file holds.
        const auto *preview = window.findChild<QLabel *>(ObjectName::Label3);
        QCOMPARE(preview->palette().color(QPalette::ColorRole(role)), QColor(255, 0, 0));
        QVERIFY(!window.findChild<QMessageBox *>(ObjectName::SaveFailureMessage));
    }

    void doubleClickLeavesColoursSavedMeanwhile()
    {
        SettingsFixture settings;
        settings.write("[FONT]\nBKCOLOR=&H80000001&\nFTCOLOR=&HFF&\n");
        StripWindow strip(settings.path());
        QSignalSpy requested(&strip, &StripWindow::settingsRequested);
        // Another copy of the program, on another display, saves a background meanwhile.
        QCOMPARE(WriteIniValue(settings.path(), "FONT", "BKCOLOR", "65280"), std::error_code());
        QTest::mouseDClick(strip.findChild<QLabel *>(ObjectName::Label1), Qt::LeftButton);
        QCOMPARE(requested.count(), 1);
        QVERIFY(!requested.at(0).at(0).value<std::error_code>());
        QCOMPARE(settings.contents(), QByteArray("[FONT]\nBKCOLOR=65280\nFTCOLOR=255\n"));
    }

};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
