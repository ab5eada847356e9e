#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/localetext.h"

#include "testdates.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void takesValues_data();
    void takesValues();
    void toolkitOptionValue_data();
    void toolkitOptionValue();
    void refusesValues_data();
    void refusesValues();
    void usageNamesEveryOption_data();
    void usageNamesEveryOption();
    void helpLanguage_data();
    void helpLanguage();
    void listsTheHolidays();
    void writesInTheLocaleCharset_data();
    void writesInTheLocaleCharset();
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

    // A date goes with --print alone, a year with --holidays; Qt's options with the strip alone.
    QTest::newRow("--date alone") << QStringList { u"--date"_s, u"2019-05-01"_s } << Action::Error
                                  << u"vorure: --date goes with --print"_s;
    QTest::newRow("--date without its value") << QStringList { u"--print"_s, u"--date"_s }
                                              << Action::Error
                                              << u"vorure: option '--date' needs a value"_s;
    QTest::newRow("--holidays without its value") << QStringList { u"--holidays"_s } << Action::Error
                                                  << u"vorure: option '--holidays' needs a value"_s;
    QTest::newRow("-platformtheme without its value") << QStringList { u"-platformtheme"_s }
                                                      << Action::Error
                                                      << u"vorure: option '-platformtheme' needs a value"_s;
    QTest::newRow("two dates") << QStringList { u"--print"_s, u"--date"_s, u"2019-05-01"_s,
                                                u"--date"_s, u"2019-05-02"_s }
                               << Action::Error << u"vorure: unexpected argument '--date'"_s;
    QTest::newRow("--date with --holidays") << QStringList { u"--holidays"_s, u"2027"_s,
                                                             u"--date"_s, u"2027-01-01"_s }
                                            << Action::Error << u"vorure: unexpected argument '--date'"_s;
    QTest::newRow("--holidays after --date") << QStringList { u"--date"_s, u"2027-01-01"_s,
                                                              u"--holidays"_s, u"2027"_s }
                                             << Action::Error
                                             << u"vorure: unexpected argument '--holidays'"_s;
    QTest::newRow("--holidays with --print") << QStringList { u"--holidays"_s, u"2027"_s, u"--print"_s }
                                             << Action::Error << u"vorure: unexpected argument '--print'"_s;
    QTest::newRow("Qt option after --print") << QStringList { u"--print"_s, u"-platform"_s, u"xcb"_s }
                                             << Action::Error
                                             << u"vorure: unexpected argument '-platform'"_s;
    QTest::newRow("--help after a Qt option") << QStringList { u"-platformtheme"_s, u"gtk3"_s, u"--help"_s }
                                              << Action::Error << u"vorure: unexpected argument '--help'"_s;
    QTest::newRow("Qt option Qt does not take here") << QStringList { u"-style"_s, u"fusion"_s }
                                                     << Action::Error
                                                     << u"vorure: unrecognized option '-style'"_s;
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
        if (commandLine.problem.empty())
            QVERIFY(errorLine.endsWith(u'\'' + QString::fromStdString(commandLine.unknownArgument) + u'\''));
    } else {
        QVERIFY(commandLine.unknownArgument.empty());
    }
}

void TestCommandLine::takesValues_data()
{
    using Action = CommandLine::Action;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QDate>("date");            // invalid: none
    QTest::addColumn<int>("year");              // 0: none
    QTest::addColumn<QStringList>("toolkit");   // Qt's options as passed on

    QTest::newRow("--print --date") << QStringList { u"--print"_s, u"--date"_s, u"1989-01-08"_s }
                                    << Action::Print << QDate(1989, 1, 8) << 0 << QStringList();
    QTest::newRow("--date before --print") << QStringList { u"--date"_s, u"2019-05-01"_s, u"--print"_s }
                                           << Action::Print << QDate(2019, 5, 1) << 0 << QStringList();
    QTest::newRow("--date=") << QStringList { u"--print"_s, u"--date=0646-01-01"_s }
                             << Action::Print << QDate(646, 1, 1) << 0 << QStringList();
    QTest::newRow("last day the eras name") << QStringList { u"--print"_s, u"--date"_s, u"9999-12-31"_s }
                                            << Action::Print << QDate(9999, 12, 31) << 0 << QStringList();
    QTest::newRow("leap day") << QStringList { u"--print"_s, u"--date"_s, u"2000-02-29"_s }
                              << Action::Print << QDate(2000, 2, 29) << 0 << QStringList();
    QTest::newRow("--print alone") << QStringList { u"--print"_s }
                                   << Action::Print << QDate() << 0 << QStringList();
    QTest::newRow("--holidays") << QStringList { u"--holidays"_s, u"2027"_s }
                                << Action::Holidays << QDate() << 2027 << QStringList();
    QTest::newRow("--holidays=") << QStringList { u"--holidays=646"_s }
                                 << Action::Holidays << QDate() << 646 << QStringList();
    QTest::newRow("--holidays leading zero") << QStringList { u"--holidays"_s, u"02027"_s }
                                             << Action::Holidays << QDate() << 2027 << QStringList();
    QTest::newRow("-platformtheme") << QStringList { u"-platformtheme"_s, u"gtk3"_s }
                                    << Action::ShowStrip << QDate() << 0
                                    << QStringList { u"-platformtheme"_s, u"gtk3"_s };
    QTest::newRow("--platformtheme") << QStringList { u"--platformtheme"_s, u"gtk3"_s }
                                     << Action::ShowStrip << QDate() << 0
                                     << QStringList { u"--platformtheme"_s, u"gtk3"_s };
    QTest::newRow("three Qt options")
            << QStringList { u"-platform"_s, u"xcb"_s, u"-display"_s, u":3"_s, u"-platformtheme"_s, u"kde"_s }
            << Action::ShowStrip << QDate() << 0
            << QStringList { u"-platform"_s, u"xcb"_s, u"-display"_s, u":3"_s, u"-platformtheme"_s, u"kde"_s };
    QTest::newRow("a value like an option") << QStringList { u"-display"_s, u"--print"_s }
                                            << Action::ShowStrip << QDate() << 0
                                            << QStringList { u"-display"_s, u"--print"_s };
}

void TestCommandLine::takesValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QDate, date);
    QFETCH(int, year);
    QFETCH(QStringList, toolkit);

    std::vector<std::string> argumentList;
    for (const QString &argument : arguments)
        argumentList.push_back(argument.toStdString());
    const CommandLine commandLine = ParseCommandLine(argumentList);
    QCOMPARE(commandLine.action, action);
    QCOMPARE(commandLine.date.has_value(), date.isValid());
    if (date.isValid())
        QCOMPARE(ToQDate(*commandLine.date), date);
    if (year != 0)
        QCOMPARE(int(commandLine.year), year);
    QStringList passedOn;
    for (const std::string &argument : commandLine.toolkitArguments)
        passedOn << QString::fromStdString(argument);
    QCOMPARE(passedOn, toolkit);
}

void TestCommandLine::toolkitOptionValue_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value"); // null: none
    const QStringList three { u"-platform"_s, u"xcb"_s, u"--display"_s, u":3"_s,
                              u"-platformtheme"_s, u"gtk3"_s };
    QTest::newRow("one dash") << three << u"-platform"_s << u"xcb"_s;
    QTest::newRow("two dashes") << three << u"-display"_s << u":3"_s;
    QTest::newRow("theme") << three << u"-platformtheme"_s << u"gtk3"_s;
    QTest::newRow("not given") << QStringList { u"-platform"_s, u"xcb"_s } << u"-display"_s << QString();
    QTest::newRow("a value is no option") << QStringList { u"-platformtheme"_s, u"-display"_s }
                                          << u"-display"_s << QString();
    QTest::newRow("the last one counts")
            << QStringList { u"-display"_s, u":3"_s, u"--display"_s, u":4"_s } << u"-display"_s << u":4"_s;
}

void TestCommandLine::toolkitOptionValue()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    QFETCH(QString, value);
    std::vector<std::string> argumentList;
    for (const QString &argument : arguments)
        argumentList.push_back(argument.toStdString());
    // Through the parser, as the program gets them.
    const CommandLine commandLine = ParseCommandLine(argumentList);
    QCOMPARE(commandLine.action, CommandLine::Action::ShowStrip);
    const std::optional<std::string> found = ToolkitOptionValue(commandLine.toolkitArguments,
                                                                option.toStdString());
    QCOMPARE(found.has_value(), !value.isNull());
    if (found)
        QCOMPARE(QString::fromStdString(*found), value);
}

// Values that are malformed or that no era names: one line, no usage after it.
void TestCommandLine::refusesValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("errorLine");

    const QString eras = u" is outside the years 646 to 9999 that the era names cover"_s;
    const auto date = [](const QString &value) {
        return QStringList { u"--print"_s, u"--date"_s, value };
    };
    const auto year = [](const QString &value) { return QStringList { u"--holidays"_s, value }; };
    const auto malformedDate = [](const QString &value) {
        return u"vorure: invalid date '"_s + value + u"': write it as YYYY-MM-DD"_s;
    };
    QTest::newRow("era-style date") << date(u"平成元年01月08日"_s) << malformedDate(u"平成元年01月08日"_s);
    QTest::newRow("slashes") << date(u"1989/01/08"_s) << malformedDate(u"1989/01/08"_s);
    QTest::newRow("one-digit month") << date(u"1989-1-08"_s) << malformedDate(u"1989-1-08"_s);
    QTest::newRow("five-digit year") << date(u"10000-01-01"_s) << malformedDate(u"10000-01-01"_s);
    QTest::newRow("signed year") << date(u"+989-01-08"_s) << malformedDate(u"+989-01-08"_s);
    QTest::newRow("trailing text") << date(u"1989-01-08x"_s) << malformedDate(u"1989-01-08x"_s);
    QTest::newRow("empty date") << QStringList { u"--print"_s, u"--date="_s } << malformedDate(QString());
    QTest::newRow("February 30") << date(u"2021-02-30"_s) << u"vorure: no such date '2021-02-30'"_s;
    QTest::newRow("no leap day") << date(u"1900-02-29"_s) << u"vorure: no such date '1900-02-29'"_s;
    QTest::newRow("month 13") << date(u"1989-13-01"_s) << u"vorure: no such date '1989-13-01'"_s;
    QTest::newRow("day 00") << date(u"1989-01-00"_s) << u"vorure: no such date '1989-01-00'"_s;
    QTest::newRow("before the eras") << date(u"0645-12-31"_s) << u"vorure: the year 0645"_s + eras;
    QTest::newRow("year 0") << date(u"0000-01-01"_s) << u"vorure: the year 0000"_s + eras;
    QTest::newRow("year in words") << year(u"twenty"_s)
                                   << u"vorure: invalid year 'twenty': write it in digits, as 2027"_s;
    QTest::newRow("negative year") << year(u"-5"_s)
                                   << u"vorure: invalid year '-5': write it in digits, as 2027"_s;
    QTest::newRow("empty year") << QStringList { u"--holidays="_s }
                                << u"vorure: invalid year '': write it in digits, as 2027"_s;
    QTest::newRow("year 645") << year(u"645"_s) << u"vorure: the year 645"_s + eras;
    QTest::newRow("year 10000") << year(u"10000"_s) << u"vorure: the year 10000"_s + eras;
    QTest::newRow("year beyond an int") << year(u"99999999999"_s) << u"vorure: the year 99999999999"_s + eras;
}

void TestCommandLine::refusesValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, errorLine);

    std::vector<std::string> argumentList;
    for (const QString &argument : arguments)
        argumentList.push_back(argument.toStdString());
    const CommandLine commandLine = ParseCommandLine(argumentList);
    QCOMPARE(commandLine.action, CommandLine::Action::BadValue);
    QCOMPARE(QString::fromStdString(ErrorText(commandLine)), errorLine);
    QVERIFY(!commandLine.date.has_value());
}

void TestCommandLine::usageNamesEveryOption_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("usageWord");
    QTest::newRow("English") << false << u"Usage:"_s;
    QTest::newRow("Japanese") << true << u"使い方:"_s;
}

void TestCommandLine::usageNamesEveryOption()
{
    QFETCH(bool, japanese);
    QFETCH(QString, usageWord);
    const QString usage = QString::fromStdString(UsageText("vorure-test", japanese));

    QVERIFY2(usage.startsWith(usageWord
                              + u" vorure-test [--print [--date DATE] | --holidays YEAR | --help | --version]\n"_s),
             qPrintable(usage));
    QVERIFY(usage.endsWith(u'\n'));
    // Every option the parser accepts is explained on a line of its own, with its value.
    const QList<QStringList> options {
        { u"--print"_s },
        { u"--date DATE"_s, u"--print"_s, u"--date"_s, u"2019-05-01"_s },
        { u"--holidays YEAR"_s, u"--holidays"_s, u"2027"_s },
        { u"-h, --help"_s },
        { u"-V, --version"_s },
    };
    for (const QStringList &option : options) {
        const QRegularExpression line(u"^ +"_s + QRegularExpression::escape(option.front())
                                              + u"( +\\S|\\n {10,}\\S)"_s,
                                      QRegularExpression::MultilineOption);
        QVERIFY2(line.match(usage).hasMatch(), qPrintable(option.front()));
        std::vector<std::string> arguments;
        if (option.size() == 1)
            arguments.push_back(option.front().section(u' ', -1).toStdString());
        for (qsizetype i = 1; i < option.size(); ++i)
            arguments.push_back(option[i].toStdString());
        QVERIFY2(ParseCommandLine(arguments).action != CommandLine::Action::Error,
                 qPrintable(option.join(u' ')));
    }
    // Qt's options the strip takes, and what the parser indeed accepts.
    for (const QString &option : { u"-platform NAME"_s, u"-platformtheme NAME"_s, u"-display NAME"_s }) {
        QVERIFY2(usage.contains(option), qPrintable(option));
        QCOMPARE(ParseCommandLine({ option.section(u' ', 0, 0).toStdString(), "x" }).action,
                 CommandLine::Action::ShowStrip);
    }
    // No line wider than a terminal; Japanese characters take two columns.
    for (const QString &line : QString::fromStdString(UsageText("vorure", japanese)).split(u'\n')) {
        int columns = 0;
        for (const QChar c : line)
            columns += c.unicode() >= 0x1100 ? 2 : 1;
        QVERIFY2(columns <= 80, qPrintable(line));
    }
}

// The first of LC_ALL, LC_MESSAGES and LANG that is set decides, as for every program's messages.
void TestCommandLine::helpLanguage_data()
{
    QTest::addColumn<QString>("lcAll");      // "unset" for no variable
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("japanese");
    const QString unset = u"unset"_s;

    QTest::newRow("nothing set") << unset << unset << unset << false;
    QTest::newRow("LANG=ja_JP.UTF-8") << unset << unset << u"ja_JP.UTF-8"_s << true;
    QTest::newRow("LANG=C") << unset << unset << u"C"_s << false;
    QTest::newRow("LANG=ja") << unset << unset << u"ja"_s << true;
    QTest::newRow("LANG=ja_JP.eucJP") << unset << unset << u"ja_JP.eucJP"_s << true;
    QTest::newRow("LANG=en_US.UTF-8") << unset << unset << u"en_US.UTF-8"_s << false;
    QTest::newRow("LANG=jam_JM (Jamaican)") << unset << unset << u"jam_JM"_s << false;
    QTest::newRow("LANG=jv_ID.UTF-8 (Javanese)") << unset << unset << u"jv_ID.UTF-8"_s << false;
    QTest::newRow("LANG with a modifier") << unset << unset << u"ja_JP.UTF-8@x"_s << true;
    QTest::newRow("LC_ALL=C over LANG=ja") << u"C"_s << unset << u"ja_JP.UTF-8"_s << false;
    QTest::newRow("LC_ALL=ja over LANG=C") << u"ja_JP.UTF-8"_s << unset << u"C"_s << true;
    QTest::newRow("empty LC_ALL is no choice") << QString() << unset << u"ja_JP.UTF-8"_s << true;
    QTest::newRow("LC_MESSAGES=C over LANG=ja") << unset << u"C"_s << u"ja_JP.UTF-8"_s << false;
    QTest::newRow("LC_MESSAGES=ja over LANG=C") << unset << u"ja_JP.SJIS"_s << u"C"_s << true;
    QTest::newRow("LC_ALL=C over LC_MESSAGES=ja") << u"C"_s << u"ja_JP.UTF-8"_s << unset << false;
}

void TestCommandLine::helpLanguage()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(bool, japanese);
    const QByteArray all = lcAll.toUtf8();
    const QByteArray messages = lcMessages.toUtf8();
    const QByteArray language = lang.toUtf8();
    const auto value = [](const QString &text, const QByteArray &bytes) {
        return text == u"unset"_s ? nullptr : bytes.constData();
    };
    QCOMPARE(MessagesInJapanese(value(lcAll, all), value(lcMessages, messages), value(lang, language)),
             japanese);
}

void TestCommandLine::listsTheHolidays()
{
    const QString text = QString::fromStdString(HolidayListText(std::chrono::year(2027)));
    QVERIFY(text.endsWith(u'\n'));
    const QStringList lines = text.chopped(1).split(u'\n');
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines.first(), u"2027-01-01 元日"_s);
    QCOMPARE(lines[5], u"2027-03-22 振替休日"_s);
    QCOMPARE(lines.last(), u"2027-11-23 勤労感謝の日"_s);
    const QRegularExpression form(u"^\\d{4}-\\d{2}-\\d{2} \\S+$"_s);
    for (const QString &line : lines)
        QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
    QVERIFY(HolidayListText(std::chrono::year(1947)).empty());
    QCOMPARE(QString::fromStdString(HolidayListText(std::chrono::year(646))), QString());
}

// The bytes glibc's iconv makes of the same text are the reference.
void TestCommandLine::writesInTheLocaleCharset_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    const QString line = u"令和元年05月01日  水曜日"_s;
    QTest::newRow("UTF-8") << "UTF-8"_ba << line << line.toUtf8();
    QTest::newRow("utf8 spelt otherwise") << "utf8"_ba << line << line.toUtf8();
    QTest::newRow("C locale's ASCII") << "ANSI_X3.4-1968"_ba << line << line.toUtf8();
    QTest::newRow("no codeset") << QByteArray() << line << line.toUtf8();
    QTest::newRow("a set ICU does not know") << "NO-SUCH-SET"_ba << line << line.toUtf8();
    QTest::newRow("EUC-JP") << "EUC-JP"_ba << line
                            << QByteArray::fromHex("cee1cfc2b8b5c7af3035b7ee3031c6fc2020bfe5cdcbc6fc");
    QTest::newRow("SHIFT_JIS") << "SHIFT_JIS"_ba << line
                               << QByteArray::fromHex("97df98618cb3944e30358c8e303193fa20209085976a93fa");
    QTest::newRow("EUC-JP holiday") << "EUC-JP"_ba << u"2021-08-09 振替休日\n"_s
                                    << "2021-08-09 "_ba + QByteArray::fromHex("bfb6c2d8b5d9c6fc") + "\n"_ba;
    QTest::newRow("SHIFT_JIS holiday") << "SHIFT_JIS"_ba << u"振替休日"_s
                                       << QByteArray::fromHex("905591d68b7893fa");
    QTest::newRow("EUC-JP lacks it") << "EUC-JP"_ba << u"日\U0001F600日"_s
                                     << QByteArray::fromHex("c6fc3fc6fc");
    QTest::newRow("Latin-1 lacks Japanese") << "ISO-8859-1"_ba << u"R1 年 é"_s
                                            << "R1 ? \xe9"_ba;
}

void TestCommandLine::writesInTheLocaleCharset()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::string converted =
        InCharset(text.toStdString(), codeset.isNull() ? nullptr : codeset.constData());
    QCOMPARE(QByteArray::fromStdString(converted), bytes);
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
