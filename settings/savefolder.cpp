#include "settings/savefolder.h"

#include "settings/settingserror.h"

#include <deque>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// As many links as Linux follows before it gives up with ELOOP.
constexpr int MaxSymbolicLinkHops = 40;
// Tries at a folder that keeps appearing and vanishing while it is made.
constexpr int MaxMakeFolderTries = 8;

constexpr mode_t OthersWrite = S_IWGRP | S_IWOTH;
constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

bool BelongsToSaverOrRoot(const struct stat &info)
{
    return info.st_uid == ::geteuid() || info.st_uid == 0;
}

bool IsClosedToOthers(const struct stat &info)
{
    return BelongsToSaverOrRoot(info) && (info.st_mode & OthersWrite) == 0;
}

// A sticky folder lets no one but its owner and root rename or remove what others put in it,
// and whatever the walk steps into next is checked on its own descriptor.
bool MayBePassed(const struct stat &info)
{
    return BelongsToSaverOrRoot(info)
        && ((info.st_mode & OthersWrite) == 0 || (info.st_mode & S_ISVTX) != 0);
}

std::vector<std::string> NamesOf(std::string_view path)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            names.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::error_code ReadLinkText(int link, std::string &text)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlinkat(link, "", buffer.data(), buffer.size());
        if (length < 0)
            return LastPosixError();
        if (static_cast<std::size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(length));
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The state of one walk down a path.
class Walk
{
public:
    explicit Walk(SaveFolder::MissingFolders missing)
        : m_missing(missing)
    {
    }

    std::error_code start(std::string_view path)
    {
        if (path.empty())
            return std::make_error_code(std::errc::no_such_file_or_directory);
        const bool absolute = path.front() == '/';
        if (const std::error_code error =
                    enter(UniqueFileDescriptor(::open(absolute ? "/" : ".",
                                                      O_PATH | O_DIRECTORY | O_CLOEXEC))))
            return error;
        const std::vector<std::string> names = NamesOf(path);
        m_pending.assign(names.begin(), names.end());
        // "folder/" names a folder, never a file.
        if (path.back() == '/' || m_pending.empty())
            m_pending.emplace_back(".");
        return {};
    }

    // Walks to the last name. Afterwards current() is the folder and lastName() the name in it,
    // which is not a symbolic link (it may not exist).
    std::error_code run()
    {
        int makeTries = 0;
        while (!m_pending.empty()) {
            const std::string name = std::move(m_pending.front());
            m_pending.pop_front();
            const bool last = m_pending.empty();
            if (name == "." || name == "..") {
                if (last)
                    return std::make_error_code(std::errc::is_a_directory);
                if (name == ".")
                    continue;
                if (const std::error_code error = enter(UniqueFileDescriptor(::openat(
                            m_current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC))))
                    return error;
                continue;
            }
            UniqueFileDescriptor next(
                    ::openat(m_current.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (!next.isOpen()) {
                if (errno != ENOENT)
                    return LastPosixError();
                if (last) {
                    m_lastName = name;
                    return finish();
                }
                if (m_missing == SaveFolder::MissingFolders::Refuse || m_followedLink
                    || ++makeTries > MaxMakeFolderTries)
                    return std::make_error_code(std::errc::no_such_file_or_directory);
                if (const std::error_code error = makeFolder(name))
                    return error;
                // Walked into as if it had been there.
                m_pending.push_front(name);
                continue;
            }
            struct stat info = {};
            if (::fstat(next.get(), &info) != 0)
                return LastPosixError();
            if (S_ISLNK(info.st_mode)) {
                if (const std::error_code error = follow(next.get(), info))
                    return error;
                continue;
            }
            if (last) {
                m_lastName = name;
                return finish();
            }
            if (!S_ISDIR(info.st_mode))
                return std::make_error_code(std::errc::not_a_directory);
            if (const std::error_code error = enter(std::move(next)))
                return error;
        }
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }

    UniqueFileDescriptor takeCurrent() { return std::move(m_current); }
    const struct stat &currentInfo() const { return m_currentInfo; }
    const std::string &lastName() const { return m_lastName; }

private:
    std::error_code enter(UniqueFileDescriptor folder)
    {
        if (!folder.isOpen())
            return LastPosixError();
        struct stat info = {};
        if (::fstat(folder.get(), &info) != 0)
            return LastPosixError();
        const bool passable = MayBePassed(info);
        if (m_followedLink && !passable)
            return SettingsError::UntrustedLink;
        m_wayPassable = m_wayPassable && passable;
        m_current = std::move(folder);
        m_currentInfo = info;
        return {};
    }

    std::error_code follow(int link, const struct stat &linkInfo)
    {
        if (++m_hops > MaxSymbolicLinkHops)
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        if (!BelongsToSaverOrRoot(linkInfo) || !m_wayPassable || !IsClosedToOthers(m_currentInfo))
            return SettingsError::UntrustedLink;
        std::string target;
        if (const std::error_code error = ReadLinkText(link, target))
            return error;
        if (target.empty())
            return std::make_error_code(std::errc::no_such_file_or_directory);
        m_followedLink = true;
        std::vector<std::string> names = NamesOf(target);
        if (target.back() == '/' || names.empty())
            names.emplace_back(".");
        m_pending.insert(m_pending.begin(), names.begin(), names.end());
        if (target.front() == '/')
            return enter(UniqueFileDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)));
        return {};
    }

    std::error_code makeFolder(const std::string &name)
    {
        // A folder no one may write is meant to stay as it is, even for root.
        if ((m_currentInfo.st_mode & AnyWrite) == 0)
            return std::make_error_code(std::errc::permission_denied);
        if (::geteuid() == 0 && !IsClosedToOthers(m_currentInfo))
            return SettingsError::OthersFolder;
        // Made like any program's new folder: 0777 less the umask.
        if (::mkdirat(m_current.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
            return LastPosixError();
        return {};
    }

    std::error_code finish()
    {
        if (m_followedLink && !IsClosedToOthers(m_currentInfo))
            return SettingsError::UntrustedLink;
        if (::geteuid() == 0 && !IsClosedToOthers(m_currentInfo))
            return SettingsError::OthersFolder;
        return {};
    }

    SaveFolder::MissingFolders m_missing;
    std::deque<std::string> m_pending;
    UniqueFileDescriptor m_current;
    struct stat m_currentInfo = {};
    std::string m_lastName;
    bool m_followedLink = false;
    // Every folder entered so far may be passed.
    bool m_wayPassable = true;
    int m_hops = 0;
};

} // namespace

std::error_code SaveFolder::open(const fs::path &file, MissingFolders missing, SaveFolder &folder)
{
    Walk walk(missing);
    if (const std::error_code error = walk.start(file.native()))
        return error;
    if (const std::error_code error = walk.run())
        return error;
    UniqueFileDescriptor found = walk.takeCurrent();
    // Reading is needed only to sync, lock and list the folder; a folder one may only pass
    // through and write still takes the file.
    UniqueFileDescriptor readable(
            ::openat(found.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    folder.m_readable = readable.isOpen();
    folder.m_descriptor = folder.m_readable ? std::move(readable) : std::move(found);
    folder.m_info = walk.currentInfo();
    folder.m_name = walk.lastName();
    return {};
}

bool SaveFolder::isClosedToOthers() const
{
    return IsClosedToOthers(m_info);
}
