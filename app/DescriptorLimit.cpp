#include "orvessa/app/DescriptorLimit.h"

#ifdef _WIN32

bool EnsureOpenFileLimit()
{
    return true; // no such limit
}

#else

#include <cstdio>
#include <sys/resource.h>

bool EnsureOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= NeededOpenFiles)
        return true;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= NeededOpenFiles) {
        limit.rlim_cur = NeededOpenFiles;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return true;
    }
    std::fprintf(stderr,
                 "orvessa: at most %llu files may be open, and the program needs %llu; "
                 "raise the limit (ulimit -n) and start it again\n",
                 static_cast<unsigned long long>(limit.rlim_cur), NeededOpenFiles);
    return false;
}

#endif
