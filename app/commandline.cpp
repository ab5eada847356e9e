#include "app/commandline.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

struct Option
{
    std::string_view name;
    CommandLine::Action action;
};

constexpr std::array Options {
    Option { "--print", CommandLine::Action::Print },
    Option { "-h", CommandLine::Action::Help },
    Option { "--help", CommandLine::Action::Help },
    Option { "-V", CommandLine::Action::Version },
    Option { "--version", CommandLine::Action::Version },
};

std::optional<CommandLine::Action> ActionOf(std::string_view argument)
{
    for (const Option &option : Options) {
        if (option.name == argument)
            return option.action;
    }
    return std::nullopt;
}

CommandLine ErrorAt(const std::string &argument)
{
    return CommandLine { CommandLine::Action::Error, argument };
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string> &arguments)
{
    if (arguments.empty())
        return CommandLine {};

    const std::optional<CommandLine::Action> action = ActionOf(arguments.front());
    if (!action)
        return ErrorAt(arguments.front());
    // Every option asks for one whole run of the program, so none combines with another.
    if (arguments.size() > 1)
        return ErrorAt(arguments[1]);
    return CommandLine { *action, {} };
}

std::string UsageText(const std::string &programName)
{
    return "Usage: " + programName + " [--print | --help | --version]\n"
           "Show today's date in the Japanese era calendar.\n"
           "\n"
           "With no option, the date strip is shown on the desktop.\n"
           "      --print     print today's date line and exit\n"
           "  -h, --help      show this help and exit\n"
           "  -V, --version   show the version and exit\n";
}

std::string VersionText()
{
    return "vorure " VORURE_VERSION;
}

std::string ErrorText(const CommandLine &commandLine)
{
    const std::string &argument = commandLine.unknownArgument;
    // A known option here came after another one, and a plain word is no option at all: calling
    // either "unrecognized option" would mislead.
    const bool looksLikeOption = argument.size() > 1 && argument.front() == '-';
    if (looksLikeOption && !ActionOf(argument))
        return "vorure: unrecognized option '" + argument + "'";
    return "vorure: unexpected argument '" + argument + "'";
}
