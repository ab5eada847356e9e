#include "app/singleinstance.h"

#include "settings/userfolders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One byte each way: the second start's connection is its request, the answer names the window.
constexpr char StripShown = 's';
constexpr char SettingsWindowShown = 'w';
constexpr std::chrono::milliseconds ListenWait{1000};

// A folder of the user's own that no one else may write to (mode bits, so root is held to
// them too); with closedToOthers, that no one else may even enter.
bool IsPrivateFolder(const fs::path &folder, bool closedToOthers)
{
    struct stat status {};
    if (!folder.is_absolute() || ::lstat(folder.c_str(), &status) != 0)
        return false;
    const mode_t forbidden = closedToOthers ? mode_t(S_IRWXG | S_IRWXO) : mode_t(S_IWGRP | S_IWOTH);
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & forbidden) == 0;
}

bool IsExistingFolder(const fs::path &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// folder, lying inside home, with the folders on the way made private where they are missing.
// Nothing outside home is made, nor home itself.
bool MakeInsideHome(const fs::path &folder, const fs::path &home)
{
    if (home.empty() || !IsExistingFolder(home))
        return false;
    const fs::path relative = folder.lexically_normal().lexically_relative(home.lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        return false;
    fs::path step = home;
    for (const fs::path &part : relative) {
        if (part.empty() || part == ".")
            continue;
        step /= part;
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return IsExistingFolder(folder);
}

// The address of socket in the current process; a path too long for sun_path is reached through
// the folder's descriptor, held open in folderDescriptor for as long as the address is used.
bool SocketAddress(const fs::path &socket, sockaddr_un &address, int &folderDescriptor)
{
    address = {};
    address.sun_family = AF_UNIX;
    std::string path = socket.native();
    if (path.size() >= sizeof(address.sun_path)) {
        folderDescriptor = ::open(socket.parent_path().c_str(),
                                  O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folderDescriptor < 0)
            return false;
        path = "/proc/self/fd/" + std::to_string(folderDescriptor) + '/'
                + socket.filename().native();
        if (path.size() >= sizeof(address.sun_path))
            return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void CloseIfOpen(int descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
}

// The user at the other end of a connected Unix socket.
std::optional<uid_t> PeerUser(int socket)
{
    ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

// A socket listening at path, which the caller alone may replace (it holds the lock beside it).
int Listen(const fs::path &path)
{
    sockaddr_un address {};
    int folder = -1;
    if (!SocketAddress(path, address, folder)) {
        CloseIfOpen(folder);
        return -1;
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // What a strip killed before it could tidy up left behind.
    ::unlink(address.sun_path);
    const bool listening = listener >= 0
            && ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0
            && ::listen(listener, 8) == 0;
    CloseIfOpen(folder);
    if (listening)
        return listener;
    CloseIfOpen(listener);
    return -1;
}

std::string Lowercase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

} // namespace

SingleInstance::SingleInstance(const fs::path &lockFile)
{
    if (lockFile.empty())
        return;
    m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    m_socketFile = socketFile(lockFile);
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        m_first = errno != EWOULDBLOCK;
        return;
    }
    m_listener = Listen(m_socketFile);
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        // Still under the lock, so no newer holder's socket is removed.
        ::unlink(m_socketFile.c_str());
        ::close(m_listener);
    }
    CloseIfOpen(m_fd);
}

std::optional<ShownWindow> SingleInstance::askToShow(std::chrono::milliseconds timeout) const
{
    if (m_first || m_socketFile.empty())
        return std::nullopt;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    // A holder that is not listening a second after it was found holding the lock never will
    // (a strip of an older version still running after an update).
    const Clock::time_point connectDeadline = Clock::now() + std::min(timeout, ListenWait);
    const auto leftUntil = [](Clock::time_point end) {
        return int(std::max<Clock::rep>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now())
                           .count()));
    };
    const auto left = [&] { return leftUntil(deadline); };
    sockaddr_un address {};
    int folder = -1;
    const bool addressed = SocketAddress(m_socketFile, address, folder);
    int connection = -1;
    // The holder may have taken the lock a moment ago and not be listening yet.
    while (addressed && connection < 0) {
        connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connection < 0)
            break;
        if (::connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof(address))
            == 0)
            break;
        const bool worthWaiting = errno == ENOENT || errno == ECONNREFUSED;
        ::close(connection);
        connection = -1;
        if (!worthWaiting || leftUntil(connectDeadline) == 0)
            break;
        ::poll(nullptr, 0, std::min(50, leftUntil(connectDeadline)));
    }
    CloseIfOpen(folder);
    if (connection < 0)
        return std::nullopt;

    std::optional<ShownWindow> shown;
    // Only the user's own strip may answer.
    if (PeerUser(connection) == ::geteuid()) {
        pollfd answer {connection, POLLIN, 0};
        char byte = 0;
        if (::poll(&answer, 1, left()) == 1 && ::read(connection, &byte, 1) == 1) {
            if (byte == StripShown)
                shown = ShownWindow::Strip;
            else if (byte == SettingsWindowShown)
                shown = ShownWindow::SettingsWindow;
        }
    }
    ::close(connection);
    return shown;
}

bool SingleInstance::answerShowRequest(int listener, const std::function<ShownWindow()> &show)
{
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0)
        return false;
    if (PeerUser(connection) == ::geteuid()) {
        const char answer = show() == ShownWindow::Strip ? StripShown : SettingsWindowShown;
        // A peer that has gone misses its answer; the program goes on.
        (void)::send(connection, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ::close(connection);
    return true;
}

fs::path SingleInstance::defaultLockFile()
{
    const fs::path folder = lockFolder(CurrentUserFolders());
    if (folder.empty())
        return {};
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return folder / ("vorure-" + displayKey(x11 ? x11 : "", wayland ? wayland : "") + ".lock");
}

fs::path SingleInstance::socketFile(const fs::path &lockFile)
{
    fs::path socket = lockFile;
    socket.replace_extension(".socket");
    return socket;
}

std::string SingleInstance::displayKey(std::string_view x11Display,
                                       std::string_view waylandDisplay)
{
    const auto readable = [](std::string_view name) {
        std::string key(name);
        std::replace(key.begin(), key.end(), '/', '_');
        return key;
    };
    if (x11Display.empty())
        return readable(waylandDisplay);

    // [protocol/][host]:number[.screen], split as libxcb splits it.
    std::string_view protocol;
    std::string_view rest = x11Display;
    if (const std::size_t slash = rest.rfind('/'); slash != std::string_view::npos) {
        protocol = rest.substr(0, slash);
        rest.remove_prefix(slash + 1);
    }
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos)
        return readable(x11Display);
    const std::string_view host = rest.substr(0, colon);
    const std::string_view numberText = rest.substr(colon + 1);
    unsigned long number = 0;
    const auto [end, error] =
            std::from_chars(numberText.data(), numberText.data() + numberText.size(), number);
    const bool screenOrNothingFollows = end == numberText.data() + numberText.size()
            || (*end == '.' && end + 1 != numberText.data() + numberText.size());
    if (error != std::errc() || end == numberText.data() || !screenOrNothingFollows)
        return readable(x11Display);
    const std::string display = ':' + std::to_string(number);

    const std::string lowerProtocol = Lowercase(protocol);
    if (lowerProtocol == "unix" || (protocol.empty() && (host.empty() || host == "unix")))
        return display;
    const bool overTcp = protocol.empty() || lowerProtocol == "tcp" || lowerProtocol == "inet"
            || lowerProtocol == "inet6";
    if (!overTcp)
        return readable(x11Display);
    std::string lowerHost = Lowercase(host);
    if (lowerHost == "localhost" || lowerHost == "127.0.0.1" || lowerHost == "::1"
        || lowerHost == "[::1]")
        lowerHost = "localhost";
    return readable(lowerHost) + display;
}

fs::path SingleInstance::lockFolder(const UserFolders &folders)
{
    if (IsPrivateFolder(folders.runtimeFolder, true))
        return folders.runtimeFolder;
    if (!folders.cacheHome.is_absolute())
        return {};
    if (!IsExistingFolder(folders.cacheHome) && !MakeInsideHome(folders.cacheHome, folders.home))
        return {};
    const fs::path folder = folders.cacheHome / "vorure";
    ::mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder, false) ? folder : fs::path();
}
