#include "res.h"

#include <QDir>
#include <QFile>
#include <QResource>

#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The entry of `folder` whose name equals `name` ignoring case, or empty.
QString FindIgnoringCase(const QString &folder, const QString &name)
{
    const QStringList entries = QDir(folder + u'/').entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    }
    return {};
}

[[noreturn]] void ThrowMissing(const QString &name, const QString &type)
{
    throw std::runtime_error("no resource " + name.toStdString() + " of type " + type.toStdString());
}

#ifdef _WIN32

void WriteWhole(const QString &path, const uchar *data, qint64 size)
{
    const auto fail = [&path] {
        return std::system_error(int(GetLastError()), std::system_category(),
                                 "cannot write " + path.toStdString());
    };
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_WRITE, 0,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw fail();
    DWORD written = 0;
    const bool ok = WriteFile(file, data, DWORD(size), &written, nullptr) && written == DWORD(size);
    const auto error = fail();
    CloseHandle(file);
    if (!ok)
        throw error;
}

#else

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

[[noreturn]] void ThrowErrno(const char *what, const QString &path)
{
    throw std::system_error(errno, std::generic_category(),
                            std::string(what) + " " + path.toStdString());
}

void WriteWhole(const QString &path, const uchar *data, qint64 size)
{
    // O_NONBLOCK keeps a planted FIFO from stalling the open; it does not
    // change writes to a regular file.
    Descriptor file{::open(QFile::encodeName(path).constData(),
                           O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600)};
    if (file.fd < 0)
        ThrowErrno("cannot create", path);
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        ThrowErrno("cannot examine", path);
    if (!S_ISREG(status.st_mode))
        throw std::system_error(EINVAL, std::generic_category(), "not a regular file: " + path.toStdString());
    // Another running copy holds the file while it uses it: leave it whole.
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
        ThrowErrno("in use by another running copy:", path);
    if (::ftruncate(file.fd, 0) != 0)
        ThrowErrno("cannot cut", path);
    // One write; a short count means the disk filled up, which the next write reports.
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(file.fd, data + done, size_t(size - done));
        if (n < 0 && errno != EINTR)
            ThrowErrno("cannot write", path);
        done += n > 0 ? n : 0;
    }
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0)
        ThrowErrno("cannot write", path);
}

#endif

} // namespace

void ExtractResourceToFile(const QString &name, const QString &type, const QString &path)
{
    const QString folder = FindIgnoringCase(QStringLiteral(":"), type);
    const QString file = folder.isEmpty() ? QString() : FindIgnoringCase(folder, name);
    if (file.isEmpty())
        ThrowMissing(name, type);
    const QResource resource(file);
    if (!resource.isValid())
        ThrowMissing(name, type);
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        throw std::runtime_error("resource " + name.toStdString() + " is stored compressed");
    WriteWhole(path, resource.data(), resource.size());
}
