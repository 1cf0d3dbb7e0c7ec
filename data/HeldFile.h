#pragma once
// The database file, open for as long as the connection is: a shared lock on
// it shows other copies of the program that it is in use (flock on POSIX,
// LockFileEx on Windows), and closing releases both. Reading goes through the
// held handle, so it reads this very file whatever its path names later.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvessa::data {

class HeldFile {
public:
    // Throws Error (MissingFile, UnreadableFile) naming the file.
    explicit HeldFile(std::string path);
    // The file at `path` that the caller already holds open and locked as
    // the C runtime's `descriptor`: read through a duplicate of it, under the
    // caller's lock (a lock of its own would change the caller's). Throws
    // Error (UnreadableFile).
    HeldFile(std::string path, int descriptor);
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    const std::string &path() const { return path_; }
    std::uint64_t size() const { return size_; }
    // Reads `size` bytes at `offset`; false unless all of them were there.
    bool readAt(std::uint64_t offset, void *buffer, std::size_t size) const;
    // The name under which libmdb, which opens files by name, reaches the
    // held file itself (on Linux through /proc; elsewhere the path, which
    // the lock keeps from being replaced in place).
    std::string nameForLibmdb() const;

private:
    std::string path_;
    std::uint64_t size_ = 0;
    std::intptr_t handle_ = -1; // a descriptor, or a Windows HANDLE
};

} // namespace orvessa::data
