#include "data/LibmdbOutput.h"

#include <cstdio>

#include <sys/types.h>

namespace orvessa::data {
namespace {

int depth = 0;

// A stream that takes every write and keeps nothing (no descriptor needed).
std::FILE *Nowhere()
{
    static std::FILE *const sink = [] {
#ifdef __GLIBC__
        cookie_io_functions_t discard{};
        discard.write = [](void *, const char *, size_t size) -> ssize_t { return static_cast<ssize_t>(size); };
        return fopencookie(nullptr, "w", discard);
#else
        return std::fopen("/dev/null", "w");
#endif
    }();
    return sink;
}

} // namespace

LibmdbOutputMuted::LibmdbOutputMuted()
{
    if (depth++ > 0 || !Nowhere())
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    savedError_ = stderr;
    savedOutput_ = stdout;
    stderr = Nowhere();
    stdout = Nowhere();
}

LibmdbOutputMuted::~LibmdbOutputMuted()
{
    --depth;
    if (!savedError_)
        return;
    std::fflush(Nowhere());
    stderr = savedError_;
    stdout = savedOutput_;
}

} // namespace orvessa::data
