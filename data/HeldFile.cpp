#include "HeldFile.h"

#include "orvessa/data/Connection.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include "orvessa/files/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvessa::data {
namespace {

Error Unreadable(const std::string &path, const std::string &reason)
{
    return Error(Error::Kind::UnreadableFile, "无法读取数据库文件“" + path + "”：" + reason);
}

Error Missing(const std::string &path)
{
    return Error(Error::Kind::MissingFile, "找不到数据库文件“" + path + "”。");
}

constexpr char Folder[] = "这是一个文件夹";
constexpr char NotRegular[] = "这不是普通文件";
constexpr char BeingWritten[] = "文件正在被写入";

} // namespace

#ifdef _WIN32

namespace {

std::wstring Widened(const std::string &utf8)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

HANDLE HandleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

HeldFile::HeldFile(std::string path)
    : path_(std::move(path))
{
    const std::wstring wide = Widened(path_);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            throw Missing(path_);
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        throw Unreadable(path_, Folder);
    }
    // Others may read, and a writer may replace the file by renaming; the
    // lock below keeps writers from changing it in place.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            throw Missing(path_);
        throw Unreadable(path_, error == ERROR_SHARING_VIOLATION ? BeingWritten : "无法打开");
    }
    LARGE_INTEGER size{};
    OVERLAPPED whole{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        throw Unreadable(path_, NotRegular);
    }
    if (!LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        CloseHandle(file);
        throw Unreadable(path_, BeingWritten);
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

HeldFile::HeldFile(std::string path, int descriptor)
    : path_(std::move(path))
{
    const auto held = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    HANDLE file = INVALID_HANDLE_VALUE;
    if (held == INVALID_HANDLE_VALUE
        || !DuplicateHandle(GetCurrentProcess(), held, GetCurrentProcess(), &file, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throw Unreadable(path_, "无法打开");
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        throw Unreadable(path_, NotRegular);
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

HeldFile::~HeldFile()
{
    CloseHandle(HandleOf(handle_));
}

bool HeldFile::readAt(std::uint64_t offset, void *buffer, std::size_t size) const
{
    auto *at = static_cast<char *>(buffer);
    while (size > 0) {
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(offset);
        position.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD got = 0;
        if (!ReadFile(HandleOf(handle_), at, wanted, &got, &position) || got == 0)
            return false;
        at += got;
        offset += got;
        size -= got;
    }
    return true;
}

std::string HeldFile::nameForLibmdb() const
{
    return path_;
}

#else

HeldFile::HeldFile(std::string path)
    : path_(std::move(path))
{
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw Missing(path_);
        throw Unreadable(path_, std::strerror(error));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw Unreadable(path_, S_ISDIR(status.st_mode) ? Folder : NotRegular);
    }
    // A writer holds an exclusive lock while it replaces the file.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        throw Unreadable(path_, error == EWOULDBLOCK ? BeingWritten : std::strerror(error));
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    handle_ = fd;
}

HeldFile::HeldFile(std::string path, int descriptor)
    : path_(std::move(path))
{
    const int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw Unreadable(path_, std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw Unreadable(path_, NotRegular);
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    handle_ = fd;
}

HeldFile::~HeldFile()
{
    ::close(static_cast<int>(handle_));
}

bool HeldFile::readAt(std::uint64_t offset, void *buffer, std::size_t size) const
{
    const ssize_t got = files::ReadAtMost(static_cast<int>(handle_), buffer, size, static_cast<off_t>(offset));
    return got >= 0 && static_cast<std::size_t>(got) == size;
}

std::string HeldFile::nameForLibmdb() const
{
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(handle_);
    return ::access(descriptorPath.c_str(), R_OK) == 0 ? descriptorPath : path_;
}

#endif

} // namespace orvessa::data
