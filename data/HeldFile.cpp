#include "data/HeldFile.h"

#include "data/Connection.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvessa::data {
namespace {

Error unreadable(const std::string &path, const std::string &reason)
{
    return Error(Error::Kind::UnreadableFile, "无法读取数据库文件“" + path + "”：" + reason);
}

} // namespace

HeldFile::HeldFile(std::string path) : path_(std::move(path))
{
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw Error(Error::Kind::MissingFile, "找不到数据库文件“" + path_ + "”。");
        throw unreadable(path_, std::strerror(error));
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw unreadable(path_, S_ISDIR(status.st_mode) ? "这是一个文件夹" : "这不是普通文件");
    }
    // A writer holds an exclusive lock while it replaces the file.
    if (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd_);
        throw unreadable(path_, error == EWOULDBLOCK ? "文件正在被写入" : std::strerror(error));
    }
}

HeldFile::HeldFile(std::string path, int descriptor) : path_(std::move(path))
{
    fd_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0)
        throw unreadable(path_, std::strerror(errno));
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw unreadable(path_, "这不是普通文件");
    }
}

HeldFile::~HeldFile() { ::close(fd_); }

} // namespace orvessa::data
