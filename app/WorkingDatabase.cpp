#include "WorkingDatabase.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString WorkingDatabasePath(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return folder + QDir::separator() + QStringLiteral("_.dll");
}

QString WorkingConnectionString(const QString &path)
{
    // A value that holds ';' or a quote goes in double quotes, each '"' in it
    // doubled, as connection strings quote values: otherwise a folder named
    // "x;Data Source=..." would point the connection at another file.
    QString value = path;
    if (value.contains(u';') || value.contains(u'"') || value.contains(u'\''))
        value = u'"' + value.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + value
         + QStringLiteral(";Persist Security Info=False");
}

WorkingFileLock::~WorkingFileLock()
{
    release();
}

#ifdef _WIN32

namespace {
QString GetSpecialFolderPath(int csidl)
{
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)))
        return {};
    wchar_t path[MAX_PATH] = {};
    SHGetPathFromIDListW(items, path);
    CoTaskMemFree(items);
    return QString::fromWCharArray(path);
}
} // namespace

QString WorkingDatabaseFolder()
{
    return GetSpecialFolderPath(CSIDL_WINDOWS);
}

void DeleteWorkingDatabase(const QString &path)
{
    const auto name = reinterpret_cast<const wchar_t *>(path.utf16());
    if (DeleteFileW(name))
        return;
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(name);
    const DWORD link = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & link) == link)
        RemoveDirectoryW(name); // a directory link or junction: the link goes, its target stays
    else
        SetLastError(error);
}

void WorkingFileLock::acquire(const QString &path)
{
    release();
    // Sharing only reading keeps other copies from deleting or rewriting the file.
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::system_error(int(GetLastError()), std::system_category(),
                                "cannot lock " + path.toStdString());
    handle_ = file;
}

bool WorkingFileLock::held() const
{
    return handle_ != nullptr;
}

void WorkingFileLock::removeFile(const QString &path)
{
    if (!held())
        return;
    release();
    DeleteWorkingDatabase(path);
}

void WorkingFileLock::release()
{
    if (handle_)
        CloseHandle(handle_);
    handle_ = nullptr;
}

#else

QString WorkingDatabaseFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

namespace {
// True when another open description of the file holds a lock on it: a
// running copy uses the file.
bool LockedElsewhere(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}
} // namespace

void DeleteWorkingDatabase(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || S_ISDIR(status.st_mode))
        return;
    if (S_ISREG(status.st_mode) && LockedElsewhere(name))
        return;
    ::unlink(name.constData()); // a link is removed as a link
}

void WorkingFileLock::acquire(const QString &path)
{
    release();
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + path.toStdString());
    // Shared, like the connection's own lock on the file: readers go together,
    // a writer (another copy replacing the file) waits for none of them.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(),
                                "being written by another running copy: " + path.toStdString());
    }
    fd_ = fd;
}

bool WorkingFileLock::held() const
{
    return fd_ >= 0;
}

void WorkingFileLock::removeFile(const QString &path)
{
    if (!held())
        return;
    // Only the file this run wrote and still holds: whatever has taken its
    // place at the path since belongs to someone else.
    const QByteArray name = QFile::encodeName(path);
    struct stat atPath {}, ours {};
    if (::lstat(name.constData(), &atPath) == 0 && ::fstat(fd_, &ours) == 0
        && atPath.st_dev == ours.st_dev && atPath.st_ino == ours.st_ino)
        ::unlink(name.constData());
    release();
}

void WorkingFileLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

#endif
