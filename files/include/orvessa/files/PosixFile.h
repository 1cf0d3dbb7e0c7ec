#pragma once
// Reading and writing a file through its descriptor on POSIX systems, whole
// even where the system hands back less than asked for or a signal cuts a
// call short. The Windows branches of the program use their own calls.

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace orvessa::files {

// Opens `path` never through a link at its last step (ELOOP instead) and
// never into a program started from this one: `flags` with O_NOFOLLOW and
// O_CLOEXEC. -1 with errno set when it cannot.
inline int OpenNoFollow(const char *path, int flags, mode_t mode = 0)
{
    return ::open(path, flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

namespace detail {

// Calls `step(done)`, which transfers from byte `done` on, until `size`
// bytes have gone or it reports the end (0) or an error (-1, not EINTR).
template <typename Step>
ssize_t TransferAll(std::size_t size, Step step)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// A write that took nothing: the disk is full.
inline bool WroteAll(ssize_t written, std::size_t size)
{
    if (written >= 0 && static_cast<std::size_t>(written) < size)
        errno = ENOSPC;
    return written >= 0 && static_cast<std::size_t>(written) == size;
}

} // namespace detail

// Writes all `size` bytes at the descriptor's position; false with errno set
// when it cannot (ENOSPC when the system takes no more).
inline bool WriteAll(int fd, const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    const ssize_t written =
        detail::TransferAll(size, [&](std::size_t done) { return ::write(fd, bytes + done, size - done); });
    return detail::WroteAll(written, size);
}

// Writes all `size` bytes at `offset`, the descriptor's position untouched;
// false with errno set as WriteAll.
inline bool WriteAllAt(int fd, const void *data, std::size_t size, off_t offset)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    const ssize_t written = detail::TransferAll(size, [&](std::size_t done) {
        return ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
    });
    return detail::WroteAll(written, size);
}

// Reads at most `size` bytes at `offset`, fewer only where the file ends;
// returns how many, or -1 with errno set.
inline ssize_t ReadAtMost(int fd, void *buffer, std::size_t size, off_t offset)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    return detail::TransferAll(size, [&](std::size_t done) {
        return ::pread(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
    });
}

} // namespace orvessa::files
