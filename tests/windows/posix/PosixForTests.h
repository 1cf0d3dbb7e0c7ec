#pragma once
// What the tests take from POSIX that MinGW-w64's C runtime lacks, in
// Windows' terms, included first in every test file built for Windows.

#include <direct.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#ifdef __cplusplus

#define O_CLOEXEC _O_NOINHERIT

// Replaces the trailing XXXXXX of `pattern` and makes that folder; the
// pattern itself on success, null when no name was free.
inline char *mkdtemp(char *pattern)
{
    const size_t length = strlen(pattern);
    if (length < 6 || strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        memcpy(pattern + length - 6, "XXXXXX", 6);
        if (_mktemp_s(pattern, length + 1) != 0)
            return nullptr;
        if (_mkdir(pattern) == 0)
            return pattern;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// std::filesystem::path::c_str() is a wide string on Windows.
inline int open(const wchar_t *path, int flags)
{
    return _wopen(path, flags | _O_BINARY);
}

inline ssize_t pwrite(int fd, const void *bytes, size_t size, off_t offset)
{
    if (_lseeki64(fd, offset, SEEK_SET) < 0)
        return -1;
    return _write(fd, bytes, unsigned(size));
}

// Windows has no links to tell apart, nor inode numbers: st_ino is 0.
inline int lstat(const char *path, struct stat *status)
{
    return stat(path, status);
}

inline int setenv(const char *name, const char *value, int)
{
    return _putenv_s(name, value);
}

// flock's exclusive lock as a lock of the whole file, which is what
// Windows' readers check for.
enum { LOCK_SH = 1, LOCK_EX = 2, LOCK_NB = 4, LOCK_UN = 8 };

inline int flock(int fd, int operation)
{
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    OVERLAPPED whole{};
    if (operation & LOCK_UN)
        return UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole) ? 0 : -1;
    DWORD flags = (operation & LOCK_EX) ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (operation & LOCK_NB)
        flags |= LOCKFILE_FAIL_IMMEDIATELY;
    if (LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole))
        return 0;
    errno = EWOULDBLOCK;
    return -1;
}

#endif
