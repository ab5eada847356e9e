#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

// What the last failed POSIX call left in errno.
inline std::error_code LastPosixError()
{
    return {errno, std::generic_category()};
}

// Owns an open file descriptor and closes it on scope exit. Where the close result matters
// (after writing) call close() and check it.
// Appends what remains to be read from descriptor to bytes; file_too_large once bytes would hold
// more than limit.
inline std::error_code ReadToEnd(int descriptor, std::string &bytes, std::size_t limit)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return LastPosixError();
        }
        if (count == 0)
            return {};
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > limit)
            return std::make_error_code(std::errc::file_too_large);
    }
}

class UniqueFileDescriptor
{
public:
    explicit UniqueFileDescriptor(int descriptor = -1)
        : m_descriptor(descriptor)
    {
    }
    ~UniqueFileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    UniqueFileDescriptor(const UniqueFileDescriptor &) = delete;
    UniqueFileDescriptor &operator=(const UniqueFileDescriptor &) = delete;
    UniqueFileDescriptor(UniqueFileDescriptor &&other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    UniqueFileDescriptor &operator=(UniqueFileDescriptor &&other) noexcept
    {
        if (this != &other) {
            if (m_descriptor >= 0)
                ::close(m_descriptor);
            m_descriptor = std::exchange(other.m_descriptor, -1);
        }
        return *this;
    }

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }

    std::error_code close()
    {
        // The descriptor is gone even when close() fails, so it must not be closed again.
        if (::close(std::exchange(m_descriptor, -1)) != 0)
            return LastPosixError();
        return {};
    }

private:
    int m_descriptor;
};
