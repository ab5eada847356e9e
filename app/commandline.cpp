#include "app/commandline.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "datetext/eradatetext.h"
#include "datetext/holidays.h"
#include "ui/texts.h"

namespace {

struct Option
{
    std::string_view name;
    CommandLine::Action action;
};

constexpr std::array Options {
    Option { "--print", CommandLine::Action::Print },
    Option { "--holidays", CommandLine::Action::Holidays },
    Option { "-h", CommandLine::Action::Help },
    Option { "--help", CommandLine::Action::Help },
    Option { "-V", CommandLine::Action::Version },
    Option { "--version", CommandLine::Action::Version },
};

constexpr std::string_view DateOption = "--date";

// Qt's options that the strip honours, each with a value. Qt reads them with one dash or two.
constexpr std::array ToolkitOptions {
    std::string_view("-platform"),
    std::string_view("-platformtheme"),
    std::string_view("-display"),
};

std::optional<CommandLine::Action> ActionOf(std::string_view argument)
{
    for (const Option &option : Options) {
        if (option.name == argument)
            return option.action;
    }
    return std::nullopt;
}

std::string_view WithOneDash(std::string_view argument)
{
    if (argument.substr(0, 2) == "--")
        argument.remove_prefix(1);
    return argument;
}

bool IsToolkitOption(std::string_view argument)
{
    argument = WithOneDash(argument);
    for (std::string_view option : ToolkitOptions) {
        if (option == argument)
            return true;
    }
    return false;
}

bool IsKnownOption(std::string_view argument)
{
    return ActionOf(argument) || argument == DateOption || IsToolkitOption(argument);
}

bool TakesValue(std::string_view option)
{
    return option == "--holidays" || option == DateOption || IsToolkitOption(option);
}

CommandLine ErrorAt(const std::string &argument)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.unknownArgument = argument;
    return result;
}

CommandLine Problem(CommandLine::Action action, const std::string &argument, std::string problem)
{
    CommandLine result;
    result.action = action;
    result.unknownArgument = argument;
    result.problem = std::move(problem);
    return result;
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

int NumberOf(std::string_view digits)
{
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        return -1; // too long for an int: no year anyone means
    return number;
}

std::string OutsideTheEras(std::string_view year)
{
    return "the year " + std::string(year) + " is outside the years "
        + std::to_string(int(FirstNamedYear)) + " to " + std::to_string(int(LastNamedYear))
        + " that the era names cover";
}

// YYYY-MM-DD, as ISO 8601 writes a calendar date; a date that does not exist (February 30) is
// refused here, one outside the era names where the line is made.
CommandLine ParseDate(CommandLine result, std::string_view text)
{
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-'
        && AllDigits(text.substr(0, 4)) && AllDigits(text.substr(5, 2))
        && AllDigits(text.substr(8, 2));
    if (!shaped)
        return Problem(CommandLine::Action::BadValue, std::string(text),
                       "invalid date '" + std::string(text) + "': write it as YYYY-MM-DD");
    const std::chrono::year_month_day date(
            std::chrono::year(NumberOf(text.substr(0, 4))),
            std::chrono::month(static_cast<unsigned>(NumberOf(text.substr(5, 2)))),
            std::chrono::day(static_cast<unsigned>(NumberOf(text.substr(8, 2)))));
    if (!date.ok())
        return Problem(CommandLine::Action::BadValue, std::string(text),
                       "no such date '" + std::string(text) + "'");
    if (date.year() < FirstNamedYear || date.year() > LastNamedYear)
        return Problem(CommandLine::Action::BadValue, std::string(text),
                       OutsideTheEras(text.substr(0, 4)));
    result.date = date;
    return result;
}

CommandLine ParseYear(CommandLine result, std::string_view text)
{
    if (!AllDigits(text))
        return Problem(CommandLine::Action::BadValue, std::string(text),
                       "invalid year '" + std::string(text) + "': write it in digits, as 2027");
    const int number = NumberOf(text);
    if (number < int(FirstNamedYear) || number > int(LastNamedYear))
        return Problem(CommandLine::Action::BadValue, std::string(text), OutsideTheEras(text));
    result.year = std::chrono::year(number);
    return result;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string> &arguments)
{
    CommandLine result;
    bool actionGiven = false;
    std::optional<std::string> dateText;
    std::optional<std::string> yearText;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // --date=1989-01-08 and --holidays=2027 as well as the value in the next argument.
        std::string name = argument;
        std::optional<std::string> attached;
        if (const std::size_t equals = argument.find('='); argument.rfind("--", 0) == 0
            && equals != std::string::npos) {
            const std::string before = argument.substr(0, equals);
            if (before == DateOption || before == "--holidays") {
                name = before;
                attached = argument.substr(equals + 1);
            }
        }
        if (!IsKnownOption(name))
            return ErrorAt(argument);

        std::string value;
        if (TakesValue(name)) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return Problem(CommandLine::Action::Error, argument,
                               "option '" + argument + "' needs a value");
            }
        }

        if (IsToolkitOption(name)) {
            // Qt's options go with the strip only; after an action they mean nothing.
            if (actionGiven || dateText)
                return ErrorAt(argument);
            result.toolkitArguments.push_back(name);
            result.toolkitArguments.push_back(value);
        } else if (name == DateOption) {
            if (dateText || (actionGiven && result.action != CommandLine::Action::Print)
                || !result.toolkitArguments.empty())
                return ErrorAt(argument);
            dateText = value;
        } else {
            // Every action asks for one whole run of the program, so none combines with another.
            if (actionGiven || !result.toolkitArguments.empty()
                || (dateText && *ActionOf(name) != CommandLine::Action::Print))
                return ErrorAt(argument);
            actionGiven = true;
            result.action = *ActionOf(name);
            if (result.action == CommandLine::Action::Holidays)
                yearText = value;
        }
    }

    if (dateText && !actionGiven)
        return Problem(CommandLine::Action::Error, std::string(DateOption),
                       "--date goes with --print");
    if (dateText)
        return ParseDate(result, *dateText);
    if (yearText)
        return ParseYear(result, *yearText);
    return result;
}

std::optional<std::string> ToolkitOptionValue(const std::vector<std::string> &toolkitArguments,
                                              std::string_view option)
{
    std::optional<std::string> value;
    for (std::size_t i = 0; i + 1 < toolkitArguments.size(); i += 2) {
        if (WithOneDash(toolkitArguments[i]) == option)
            value = toolkitArguments[i + 1];
    }
    return value;
}

bool MessagesInJapanese(const char *lcAll, const char *lcMessages, const char *lang)
{
    for (const char *value : { lcAll, lcMessages, lang }) {
        if (value == nullptr || *value == '\0')
            continue;
        const std::string_view name(value);
        // "ja", or "ja" followed by a territory, a character set or a modifier.
        return name.substr(0, 2) == "ja"
            && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
    }
    return false;
}

std::string UsageText(const std::string &programName, bool japanese)
{
    const Texts::Terminal::Language &texts =
            japanese ? Texts::Terminal::Japanese : Texts::Terminal::English;
    return texts.usage + programName + " " + Texts::Terminal::Synopsis + "\n" + texts.help;
}

std::string VersionText()
{
    return "vorure " VORURE_VERSION;
}

std::string ErrorText(const CommandLine &commandLine)
{
    if (!commandLine.problem.empty())
        return "vorure: " + commandLine.problem;
    const std::string &argument = commandLine.unknownArgument;
    // A known option here came after another one, and a plain word is no option at all: calling
    // either "unrecognized option" would mislead.
    const bool looksLikeOption = argument.size() > 1 && argument.front() == '-';
    if (looksLikeOption && !IsKnownOption(argument))
        return "vorure: unrecognized option '" + argument + "'";
    return "vorure: unexpected argument '" + argument + "'";
}

std::string HolidayListText(std::chrono::year year)
{
    std::string text;
    for (const Holiday &holiday : HolidaysOfYear(year)) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02u-%02u ", int(holiday.date.year()),
                      unsigned(holiday.date.month()), unsigned(holiday.date.day()));
        text += date + holiday.name + '\n';
    }
    return text;
}
