#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/displaycheck.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void usageNamesEveryOption();
    void versionNamesProgramAndNumber();
    void displayProblem_data();
    void displayProblem();
};

void TestCommandLine::parses_data()
{
    using Action = CommandLine::Action;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("errorLine"); // empty unless action is Error

    QTest::newRow("nothing") << QStringList {} << Action::ShowStrip << QString();
    QTest::newRow("--print") << QStringList { u"--print"_s } << Action::Print << QString();
    QTest::newRow("-h") << QStringList { u"-h"_s } << Action::Help << QString();
    QTest::newRow("--help") << QStringList { u"--help"_s } << Action::Help << QString();
    QTest::newRow("-V") << QStringList { u"-V"_s } << Action::Version << QString();
    QTest::newRow("--version") << QStringList { u"--version"_s } << Action::Version << QString();

    QTest::newRow("unknown long option") << QStringList { u"--foo"_s } << Action::Error
                                         << u"vorure: unrecognized option '--foo'"_s;
    QTest::newRow("unknown short option") << QStringList { u"-x"_s } << Action::Error
                                          << u"vorure: unrecognized option '-x'"_s;
    QTest::newRow("lower-case -v") << QStringList { u"-v"_s } << Action::Error
                                   << u"vorure: unrecognized option '-v'"_s;
    QTest::newRow("option with a value") << QStringList { u"--print=now"_s } << Action::Error
                                         << u"vorure: unrecognized option '--print=now'"_s;
    QTest::newRow("abbreviated option") << QStringList { u"--pri"_s } << Action::Error
                                        << u"vorure: unrecognized option '--pri'"_s;
    QTest::newRow("single dash") << QStringList { u"-"_s } << Action::Error
                                 << u"vorure: unexpected argument '-'"_s;
    QTest::newRow("plain word") << QStringList { u"print"_s } << Action::Error
                                << u"vorure: unexpected argument 'print'"_s;
    QTest::newRow("empty argument") << QStringList { QString() } << Action::Error
                                    << u"vorure: unexpected argument ''"_s;
    QTest::newRow("unknown before valid") << QStringList { u"--foo"_s, u"--print"_s } << Action::Error
                                          << u"vorure: unrecognized option '--foo'"_s;
    QTest::newRow("unknown after valid") << QStringList { u"--print"_s, u"--foo"_s } << Action::Error
                                         << u"vorure: unrecognized option '--foo'"_s;
    QTest::newRow("word after valid") << QStringList { u"--print"_s, u"today"_s } << Action::Error
                                      << u"vorure: unexpected argument 'today'"_s;
    QTest::newRow("repeated option") << QStringList { u"--print"_s, u"--print"_s } << Action::Error
                                     << u"vorure: unexpected argument '--print'"_s;
    QTest::newRow("two valid options") << QStringList { u"--help"_s, u"-V"_s } << Action::Error
                                       << u"vorure: unexpected argument '-V'"_s;
    QTest::newRow("third argument") << QStringList { u"-h"_s, u"x"_s, u"y"_s } << Action::Error
                                    << u"vorure: unexpected argument 'x'"_s;
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, errorLine);

    std::vector<std::string> argumentList;
    for (const QString &argument : arguments)
        argumentList.push_back(argument.toStdString());

    const CommandLine commandLine = ParseCommandLine(argumentList);
    QCOMPARE(commandLine.action, action);
    if (action == CommandLine::Action::Error) {
        QCOMPARE(QString::fromStdString(ErrorText(commandLine)), errorLine);
        QVERIFY(errorLine.endsWith(u'\'' + QString::fromStdString(commandLine.unknownArgument) + u'\''));
    } else {
        QVERIFY(commandLine.unknownArgument.empty());
    }
}

void TestCommandLine::usageNamesEveryOption()
{
    const QString usage = QString::fromStdString(UsageText("vorure-test"));

    QVERIFY2(usage.startsWith(u"Usage: vorure-test [--print | --help | --version]\n"_s), qPrintable(usage));
    QVERIFY(usage.endsWith(u'\n'));
    // Every option the parser accepts is explained on a line of its own.
    for (const QString &option : { u"--print"_s, u"-h, --help"_s, u"-V, --version"_s }) {
        const QRegularExpression line(u"^ +"_s + QRegularExpression::escape(option) + u" +\\S"_s,
                                      QRegularExpression::MultilineOption);
        QVERIFY2(line.match(usage).hasMatch(), qPrintable(option));
        const QString name = option.section(u' ', -1);
        QVERIFY2(ParseCommandLine({ name.toStdString() }).action != CommandLine::Action::Error,
                 qPrintable(name));
    }
}

void TestCommandLine::versionNamesProgramAndNumber()
{
    const QString version = QString::fromStdString(VersionText());
    const QRegularExpression form(u"^vorure \\d+\\.\\d+\\.\\d+$"_s);
    QVERIFY2(form.match(version).hasMatch(), qPrintable(version));
}

void TestCommandLine::displayProblem_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("platformArgument");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("problem"); // empty: none
    const QString noDisplay = u"vorure: no X display: DISPLAY is not set"_s;
    const QString none;
    QTest::newRow("X display that answers") << none << false << none << u":0"_s << none;
    QTest::newRow("X display that does not") << none << false << none << u":7"_s
                                             << u"vorure: cannot open display :7"_s;
    QTest::newRow("no DISPLAY") << none << false << none << none << noDisplay;
    QTest::newRow("no DISPLAY, xcb asked for") << u"xcb"_s << false << none << none << noDisplay;
    QTest::newRow("xcb with options") << u"xcb:foo"_s << false << none << u":7"_s
                                      << u"vorure: cannot open display :7"_s;
    QTest::newRow("another platform asked for") << u"offscreen"_s << false << none << none << none;
    QTest::newRow("-platform given") << none << true << none << none << none;
    QTest::newRow("Wayland session without XWayland") << none << false << u"wayland-0"_s << none
                                                      << none;
    QTest::newRow("xcb asked for in a Wayland session") << u"xcb"_s << false << u"wayland-0"_s
                                                        << none << noDisplay;
}

void TestCommandLine::displayProblem()
{
    QFETCH(QString, platform);
    QFETCH(bool, platformArgument);
    QFETCH(QString, wayland);
    QFETCH(QString, display);
    QFETCH(QString, problem);
    // Here only display :0 answers.
    const auto onlyZeroAnswers = [](const char *name) { return std::string(name) == ":0"; };
    const std::optional<std::string> found =
        DisplayProblem(platform.toStdString(), platformArgument, wayland.toStdString(),
                       display.toStdString(), onlyZeroAnswers);
    QCOMPARE(QString::fromStdString(found.value_or(std::string())), problem);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
