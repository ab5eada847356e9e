#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// What the program was asked to do on its command line.
struct CommandLine
{
    // Error: the arguments make no sense together (usage follows the message); BadValue: a date
    // or year that is malformed or one the calendar cannot name (the message alone).
    enum class Action { ShowStrip, Print, Holidays, Help, Version, Error, BadValue };

    Action action = Action::ShowStrip;
    std::optional<std::chrono::year_month_day> date; // Print: --date, or today when none
    std::chrono::year year {};                        // Holidays
    // ShowStrip: Qt's own options (-platform, -platformtheme, -display) with their values, in
    // the order given, for Qt to read.
    std::vector<std::string> toolkitArguments;
    std::string unknownArgument; // Error: the argument at fault
    std::string problem;         // Error, BadValue: what is wrong, when more than an unknown word
};

// arguments are those after the program name. One action option, with --date after or before
// --print, or any of Qt's options for the strip; the first argument that is not understood, or
// that does not go with the ones before it, makes Action::Error.
CommandLine ParseCommandLine(const std::vector<std::string> &arguments);

// Whether messages should be Japanese: the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty names a Japanese locale ("ja", "ja_JP.UTF-8", "ja_JP.eucJP"). Null for unset.
bool MessagesInJapanese(const char *lcAll, const char *lcMessages, const char *lang);

// The help text, several lines each ending in '\n', in Japanese or English (UTF-8).
std::string UsageText(const std::string &programName, bool japanese = false);
// "vorure 1.0.0", without a line end.
std::string VersionText();
// For Action::Error and Action::BadValue: "vorure: unrecognized option '--foo'", without a line
// end.
std::string ErrorText(const CommandLine &commandLine);

// The lines of --holidays: "2027-01-01 元日", one a holiday, each ending in '\n'.
std::string HolidayListText(std::chrono::year year);
