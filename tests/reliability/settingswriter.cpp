// Saves the second and the first set of settings by turns into the file it is given, each as
// one WriteIniValues call, until it is killed. The power-loss test kills it at random moments.
// Writes one byte to standard output before the first save.
// Usage: vorure_settingswriter FILE

#include "twosets.h"

#include "settings/inivalues.h"
#include "settings/settingkeys.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argc > 0 ? argv[0] : "vorure_settingswriter");
        return 64;
    }
    const std::filesystem::path file = argv[1];
    // Tells the test that start-up is over, so that its kills land among the saves however
    // slowly the process starts (a sanitizer build's does).
    std::fputc('.', stdout);
    std::fflush(stdout);
    for (unsigned long round = 0;; ++round) {
        const SettingValues &values = round % 2 == 0 ? SecondSet() : FirstSet();
        if (const std::error_code error = WriteIniValues(file, SettingsSection, values)) {
            std::fprintf(stderr, "save %lu failed: %s\n", round, error.message().c_str());
            return 1;
        }
    }
}
