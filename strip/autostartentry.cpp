#include "strip/autostartentry.h"

#include "settings/posixfile.h"
#include "ui/texts.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *FileName = "vorure.desktop";
constexpr const char *ExecKey = "Exec=";

// The file's bytes, or nothing when there is no such file; error tells any other failure.
std::optional<std::string> ReadWhole(const fs::path &file, std::error_code &error)
{
    UniqueFileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.isOpen()) {
        if (errno != ENOENT)
            error = LastPosixError();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = LastPosixError();
            return std::nullopt;
        }
        if (count == 0)
            return bytes;
        bytes.append(buffer, size_t(count));
    }
}

// The value of key in the [Desktop Entry] group, or nothing.
std::optional<std::string> EntryValue(const std::string &text, std::string_view key)
{
    std::istringstream lines(text);
    std::string line;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        if (line.starts_with('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.starts_with(key) && line.size() > key.size()
                 && line[key.size()] == '=')
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

struct EntryNames
{
    const char *name;
    const char *japanese;
};

constexpr EntryNames CurrentNames = {Texts::Autostart::EntryName,
                                     Texts::Autostart::EntryNameJapanese};
constexpr EntryNames EarlierNames = {Texts::Autostart::EarlierEntryName,
                                     Texts::Autostart::EarlierEntryNameJapanese};

std::string EntryText(const std::string &exec, EntryNames names = CurrentNames)
{
    // A session manager shows Name and Comment in its list of programs started at login.
    using namespace Texts::Autostart;
    return std::string("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=") + names.name + "\n"
           "Name[ja]=" + names.japanese + "\n"
           "Comment=" + EntryComment + "\n"
           "Comment[ja]=" + EntryCommentJapanese + "\n"
           "Exec=" + exec + "\n"
           "Icon=vorure\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace

AutostartEntry::AutostartEntry(fs::path file, std::string exec,
                               std::vector<fs::path> installedEntries)
    : m_file(std::move(file))
    , m_exec(std::move(exec))
    , m_installedEntries(std::move(installedEntries))
{
}

std::string AutostartEntry::text() const
{
    return EntryText(m_exec);
}

AutostartEntry::State AutostartEntry::state() const
{
    std::error_code error;
    const std::optional<std::string> text = ReadWhole(m_file, error);
    if (!text)
        return error ? State::UsersOn : State::Absent; // there, but unreadable: not ours
    // The program's own file from wherever it ran then: only its Exec value and, in a file
    // written before the program was renamed, its names may differ.
    if (const auto exec = EntryValue(*text, "Exec");
        exec && (*text == EntryText(*exec) || *text == EntryText(*exec, EarlierNames)))
        return State::Ours;
    for (const fs::path &installed : m_installedEntries) {
        std::error_code ignored;
        if (ReadWhole(installed, ignored) == text)
            return State::Ours;
    }
    return EntryValue(*text, "Hidden") == "true" ? State::UsersOff : State::UsersOn;
}

std::error_code AutostartEntry::add() const
{
    if (m_file.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    const State now = state();
    if (now == State::Ours)
        return {};
    if (now != State::Absent)
        return std::make_error_code(std::errc::file_exists);

    std::error_code error;
    fs::create_directories(m_file.parent_path(), error);
    if (error)
        return error;
    // Written aside, then linked in: link() never replaces a file that came meanwhile, and the
    // desktop never reads half a file.
    std::string temporary = (m_file.parent_path() / ".vorure.desktop.XXXXXX").string();
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return LastPosixError();
    const std::string bytes = text();
    std::error_code writeError;
    if (::fchmod(descriptor, 0644) != 0
        || ::write(descriptor, bytes.data(), bytes.size()) != ssize_t(bytes.size())
        || ::fsync(descriptor) != 0)
        writeError = errno ? LastPosixError() : std::make_error_code(std::errc::io_error);
    if (::close(descriptor) != 0 && !writeError)
        writeError = LastPosixError();
    if (!writeError && ::link(temporary.c_str(), m_file.c_str()) != 0)
        writeError = LastPosixError();
    ::unlink(temporary.c_str());
    return writeError;
}

std::error_code AutostartEntry::remove() const
{
    switch (state()) {
    case State::Absent:
        return {};
    case State::Ours:
        if (::unlink(m_file.c_str()) != 0 && errno != ENOENT)
            return LastPosixError();
        return {};
    case State::UsersOn:
    case State::UsersOff:
        break;
    }
    return std::make_error_code(std::errc::permission_denied);
}

fs::path AutostartFile(const char *xdgConfigHome, const char *home)
{
    // The XDG base directory rules: a relative path in the variable is to be ignored.
    if (xdgConfigHome && fs::path(xdgConfigHome).is_absolute())
        return fs::path(xdgConfigHome) / "autostart" / FileName;
    if (home && fs::path(home).is_absolute())
        return fs::path(home) / ".config" / "autostart" / FileName;
    return {};
}

std::vector<fs::path> InstalledEntryFiles(const char *xdgDataHome, const char *home,
                                          const char *xdgDataDirs)
{
    const fs::path entry = fs::path("applications") / FileName;
    std::vector<fs::path> files;
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute())
        files.push_back(fs::path(xdgDataHome) / entry);
    else if (home && fs::path(home).is_absolute())
        files.push_back(fs::path(home) / ".local" / "share" / entry);
    std::string_view folders =
        xdgDataDirs && *xdgDataDirs ? xdgDataDirs : "/usr/local/share:/usr/share";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const fs::path folder(folders.substr(0, colon));
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.is_absolute())
            files.push_back(folder / entry);
    }
    return files;
}

std::string ExecValueFor(const fs::path &program, const char *pathVariable)
{
    std::string_view folders = pathVariable ? pathVariable : "";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty() || folder.front() != '/')
            continue;
        const fs::path candidate = fs::path(folder) / "vorure";
        std::error_code error;
        if (::access(candidate.c_str(), X_OK) != 0)
            continue;
        // The first one on the path is what the desktop would start.
        if (fs::equivalent(candidate, program, error) && !error)
            return "vorure";
        break;
    }
    return QuotedExecArgument(program.string());
}

std::string QuotedExecArgument(const std::string &argument)
{
    static constexpr std::string_view Reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    if (argument.find_first_of(Reserved) == std::string::npos) {
        quoted = argument;
    } else {
        quoted.push_back('"');
        for (const char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    }
    // Then the rules of every string value: % starts a field code, \ an escape, and a line
    // ends the value.
    std::string value;
    for (const char c : quoted) {
        if (c == '%')
            value += "%%";
        else if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else
            value += c;
    }
    return value;
}
