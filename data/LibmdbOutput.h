#pragma once
// libmdb prints what it finds amiss in a damaged file straight to standard
// error (and a few things to standard output). Its findings reach the program
// as Error exceptions instead, so while libmdb works its printing goes nowhere.

#include <cstdio>

namespace orvessa::data {

// While one lives, the C streams stderr and stdout write to nothing. Nested
// ones leave the streams to the outermost. For the one thread that reads.
class LibmdbOutputMuted {
public:
    LibmdbOutputMuted();
    ~LibmdbOutputMuted();
    LibmdbOutputMuted(const LibmdbOutputMuted &) = delete;
    LibmdbOutputMuted &operator=(const LibmdbOutputMuted &) = delete;

private:
#ifdef _WIN32
    // stderr and stdout cannot be assigned there: copies of the C runtime's
    // descriptors 2 and 1, put back at the end.
    int savedErrorDescriptor_ = -1;
    int savedOutputDescriptor_ = -1;
#else
    // The streams themselves, put back at the end.
    std::FILE *savedError_ = nullptr;
    std::FILE *savedOutput_ = nullptr;
#endif
};

} // namespace orvessa::data
