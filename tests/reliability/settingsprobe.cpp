// Says from a process of its own what the settings code decides there, for the tests that need
// another user, another environment or another place of the program: copies of this program
// stand in for copies of vorure, and its user for vorure's.
// Usage: vorure_settingsprobe path               prints SettingsFilePath() (an empty line: none)
//        vorure_settingsprobe save FILE VALUE    saves VALUE as [FONT] NAME in FILE
//        vorure_settingsprobe save-own VALUE     the same in SettingsFilePath()
// A save prints what it returned as "CATEGORY:VALUE" ("system:0" when it succeeded).

#include "settings/inivalues.h"
#include "settings/programfolder.h"

#include <cstdio>
#include <string_view>

namespace {

int PrintSaveResult(std::error_code error)
{
    std::printf("%s:%d\n", error.category().name(), error.value());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "path" && argc == 2) {
        std::printf("%s\n", SettingsFilePath().c_str());
        return 0;
    }
    if (command == "save" && argc == 4)
        return PrintSaveResult(WriteIniValue(argv[2], "FONT", "NAME", argv[3]));
    if (command == "save-own" && argc == 3)
        return PrintSaveResult(WriteIniValue(SettingsFilePath(), "FONT", "NAME", argv[2]));
    std::fprintf(stderr, "usage: %s path | save FILE VALUE | save-own VALUE\n",
                 argc > 0 ? argv[0] : "vorure_settingsprobe");
    return 64;
}
