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

CommandLine ParseCommandLine(const std::vector<std::string> &arguments);

std::string UsageText(const std::string &programName);
std::string VersionText();
