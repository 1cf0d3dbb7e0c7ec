#include "orvessa/process/DescriptorLimit.h"

#ifndef _WIN32
#include <cstdio>
#include <sys/resource.h>
#endif

namespace orvessa::process {

#ifdef _WIN32

bool EnsureOpenFileLimit()
{
    return true; // no such limit
}

#else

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
    std::fprintf(stderr, "orvessa：程序需要同时打开%llu个文件，当前上限为%llu；请提高上限（ulimit -n）后再启动。\n",
                 NeededOpenFiles, static_cast<unsigned long long>(limit.rlim_cur));
    return false;
}

#endif

} // namespace orvessa::process
