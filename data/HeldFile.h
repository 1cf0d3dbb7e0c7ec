#pragma once
// The database file, open for as long as the connection is: a shared advisory
// lock on it shows other copies of the program that it is in use, and closing
// releases both.

#include <string>

namespace orvessa::data {

class HeldFile {
public:
    // Throws Error (MissingFile, UnreadableFile) naming the file.
    explicit HeldFile(std::string path);
    // The file at `path` that the caller already holds open and locked as
    // `descriptor`: read through a duplicate of it, under the caller's lock
    // (a lock of its own would change the caller's). Throws Error (UnreadableFile).
    HeldFile(std::string path, int descriptor);
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    const std::string &path() const { return path_; }
    int descriptor() const { return fd_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace orvessa::data
