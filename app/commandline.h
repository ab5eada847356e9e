#pragma once

#include <string>
#include <vector>

// What the program was asked to do on its command line.
struct CommandLine
{
    enum class Action { ShowStrip, Print, Help, Version, Error };

    Action action = Action::ShowStrip;
    std::string unknownArgument; // for Action::Error
};

// arguments are those after the program name. At most one option is accepted; the first argument
// that is not understood, or any argument after a valid option, makes Action::Error.
CommandLine ParseCommandLine(const std::vector<std::string> &arguments);

// The help text, several lines each ending in '\n'.
std::string UsageText(const std::string &programName);
// "vorure 1.0.0", without a line end.
std::string VersionText();
// For Action::Error: "vorure: unrecognized option '--foo'", without a line end.
std::string ErrorText(const CommandLine &commandLine);
