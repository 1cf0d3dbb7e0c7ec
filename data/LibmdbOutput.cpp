#include "LibmdbOutput.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <sys/types.h>
#endif

namespace orvessa::data {
namespace {

int depth = 0;

} // namespace

#ifdef _WIN32

LibmdbOutputMuted::LibmdbOutputMuted()
{
    if (depth++ > 0)
        return;
    const int nowhere = _open("NUL", _O_WRONLY);
    if (nowhere < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    savedErrorDescriptor_ = _dup(2);
    savedOutputDescriptor_ = _dup(1);
    _dup2(nowhere, 2);
    _dup2(nowhere, 1);
    _close(nowhere);
}

LibmdbOutputMuted::~LibmdbOutputMuted()
{
    --depth;
    if (savedErrorDescriptor_ < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    _dup2(savedErrorDescriptor_, 2);
    _dup2(savedOutputDescriptor_, 1);
    _close(savedErrorDescriptor_);
    _close(savedOutputDescriptor_);
}

#else

namespace {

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

#endif

} // namespace orvessa::data
