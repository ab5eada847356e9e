#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The program's entry in the XDG autostart folder, vorure.desktop, which the desktop reads at
// login. The program writes it when asked and removes it when asked, but only its own: a file
// of that name with anything else in it is the user's and stays as it is.
class AutostartEntry
{
public:
    enum class State {
        Absent, // no file: the program does not start at login
        Ours, // the file the program writes
        UsersOn, // the user's own file, which starts something at login
        UsersOff, // the user's own file, marked Hidden=true
    };

    // file: where the entry is; exec: the Exec value the program writes into it. A copy of one
    // of the installed menu entries counts as the program's own too: it is what the manual told
    // people to copy there.
    AutostartEntry(std::filesystem::path file, std::string exec,
                   std::vector<std::filesystem::path> installedEntries = {});

    const std::filesystem::path &file() const { return m_file; }
    State state() const;
    // The whole file the program writes.
    std::string text() const;

    // Writes the file, with its folder if need be, in one step: a file of that name already
    // there is never replaced (file_exists unless it is the program's own).
    std::error_code add() const;
    // Removes the program's own file; the user's stays (permission_denied).
    std::error_code remove() const;

private:
    std::filesystem::path m_file;
    std::string m_exec;
    std::vector<std::filesystem::path> m_installedEntries;
};

// vorure.desktop in $XDG_CONFIG_HOME/autostart, where that names an absolute folder, otherwise
// in $HOME/.config/autostart; empty when neither says where.
std::filesystem::path AutostartFile(const char *xdgConfigHome, const char *home);

// Where the installed menu entry may be: applications/vorure.desktop in $XDG_DATA_HOME (or
// $HOME/.local/share) and in each folder of $XDG_DATA_DIRS (or /usr/local/share:/usr/share).
std::vector<std::filesystem::path> InstalledEntryFiles(const char *xdgDataHome, const char *home,
                                                       const char *xdgDataDirs);

// The Exec value that starts this program: its name alone when it is installed (the first
// "vorure" on pathVariable is this very program), otherwise the program's own path, quoted as
// the desktop entry format asks.
std::string ExecValueFor(const std::filesystem::path &program, const char *pathVariable);

// One argument of an Exec value, quoted and escaped as the desktop entry format asks.
std::string QuotedExecArgument(const std::string &argument);
