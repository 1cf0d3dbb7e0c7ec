#include "orvessa/process/WorkingFile.h"

#include "EndOfRun.h"
#include "orvessa/process/RunningCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#else
#include "orvessa/files/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvessa::process {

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

WorkingFileInUse::WorkingFileInUse(const QString &path)
    : std::system_error(std::make_error_code(std::errc::operation_would_block),
                        "in use by another running copy: " + path.toStdString())
{}

WorkingFile::~WorkingFile()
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

const wchar_t *Native(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}
} // namespace

// The user's own local application data folder, which only the user (and the
// system's administrators) may write: the Windows folder the program once
// used is writable by administrators alone, and shared by every user.
QString WorkingDatabaseFolder()
{
    return GetSpecialFolderPath(CSIDL_LOCAL_APPDATA);
}

// Windows itself keeps a file that a running copy holds open without sharing
// from being deleted or replaced.
void DeleteWorkingDatabase(const QString &path)
{
    const auto name = Native(path);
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

// Opened for this copy alone (others may only read, as libmdb does by the
// path), which is the lock: a second copy's claim fails with a sharing
// violation, and so does any deletion while the file is held. No DELETE
// access, which every reader would have to share.
void WorkingFile::claim(const QString &path)
{
    release();
    HANDLE file = CreateFileW(Native(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            throw WorkingFileInUse(path);
        const DWORD attributes = GetFileAttributesW(Native(path));
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            throw std::system_error(std::make_error_code(std::errc::is_a_directory),
                                    "a folder stands at " + path.toStdString());
        throw std::system_error(int(error), std::system_category(), "cannot create " + path.toStdString());
    }
    // A C runtime descriptor, as elsewhere, for the connection to read through.
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd_ < 0) {
        CloseHandle(file);
        throw std::system_error(std::make_error_code(std::errc::too_many_files_open),
                                "cannot hold " + path.toStdString());
    }
    name_ = path.toUtf8();
}

bool WorkingFile::held() const
{
    return fd_ >= 0;
}

int WorkingFile::descriptor() const
{
    return fd_;
}

void WorkingFile::write(const unsigned char *data, qint64 size)
{
    DWORD written = 0;
    if (!WriteFile(HandleOf(fd_), data, DWORD(size), &written, nullptr) || written != DWORD(size)) {
        const DWORD error = GetLastError();
        release();
        DeleteFileW(Native(QString::fromUtf8(name_)));
        throw std::system_error(int(error), std::system_category(), "cannot write the working file");
    }
}

// Once let go, the file can be deleted; a copy that claims it in between
// holds it without sharing, so the deletion cannot take that copy's file.
void WorkingFile::removeFile(const QString &path)
{
    release();
    DeleteWorkingDatabase(path);
}

void WorkingFile::release()
{
    if (fd_ >= 0)
        _close(fd_);
    fd_ = -1;
}

#else

namespace {

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

[[noreturn]] void ThrowErrno(int error, const char *what, const QString &path)
{
    throw std::system_error(error, std::generic_category(), std::string(what) + " " + path.toStdString());
}

bool IsFileAt(int fd, const QByteArray &name)
{
    struct stat atPath {};
    struct stat open {};
    return ::lstat(name.constData(), &atPath) == 0 && ::fstat(fd, &open) == 0 && atPath.st_dev == open.st_dev
           && atPath.st_ino == open.st_ino;
}

// Every copy changes what lies at the working path only while it holds this
// lock of the folder, for a few system calls: so no copy removes a file that
// another has just created and is about to lock.
class FolderLock {
public:
    explicit FolderLock(const QString &path)
    {
        const QString folder = QFileInfo(path).path();
        folder_.fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_.fd < 0)
            ThrowErrno(errno, "cannot open the folder of", path);
        // A bounded wait: a stray lock of someone else's must not hang start-up.
        for (int waited = 0; ::flock(folder_.fd, LOCK_EX | LOCK_NB) != 0; ++waited) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited == 2000)
                ThrowErrno(errno, "cannot lock the folder of", path);
            ::usleep(1000);
        }
    }

private:
    Descriptor folder_;
};

// The regular file at `name`, opened and locked exclusively; throws
// WorkingFileInUse when another copy holds it. -1 when the path holds no
// regular file (any more).
int TakeRegularFile(const QByteArray &name, const QString &path)
{
    for (;;) {
        struct stat status {};
        if (::lstat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            return -1;
        Descriptor file{orvessa::files::OpenNoFollow(name.constData(), O_RDONLY | O_NONBLOCK)};
        if (file.fd < 0) {
            if (errno == ENOENT || errno == ELOOP)
                continue;
            ThrowErrno(errno, "cannot open", path);
        }
        if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                throw WorkingFileInUse(path);
            ThrowErrno(errno, "cannot lock", path);
        }
        // The copy that held it removes it on closing before it lets go.
        if (IsFileAt(file.fd, name))
            return file.release();
    }
}

// The name of a run's private folder in the temporary folder, the last six
// letters random.
QString PrivateFolderPrefix()
{
    return QStringLiteral("orvessa-%1-").arg(::geteuid());
}

// What runs killed in their private folders left in `temporary`: each folder
// of this user's (by its name, owner and mode, and not a link) whose run is
// over, which its working file's lock tells, goes with the working file and
// the socket, all that a run puts there. One without a working file may be a
// run's that has only just made it, and stays.
void RemoveFoldersOfEndedRuns(const QString &temporary)
{
    const QStringList names = QDir(temporary).entryList({PrivateFolderPrefix() + QStringLiteral("??????")}, QDir::Dirs);
    for (const QString &name : names) {
        const QString folder = temporary + u'/' + name;
        struct stat status {};
        if (::lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
            || status.st_uid != ::geteuid() || (status.st_mode & 07777) != S_IRWXU)
            continue;
        const QString path = WorkingDatabasePath(folder);
        try {
            const FolderLock lock(path);
            const QByteArray file = QFile::encodeName(path);
            const Descriptor ended{TakeRegularFile(file, path)};
            if (ended.fd < 0)
                continue;
            ::unlink(QFile::encodeName(RunningCopySocketPath(folder)).constData());
            ::unlink(file.constData());
        } catch (const std::system_error &) {
            continue; // held: that run goes on
        }
        ::rmdir(QFile::encodeName(folder).constData());
    }
}

// Qt gives no runtime folder when the one it falls back on is refused: planted
// at $TMPDIR/runtime-NAME by another user, shared by users without a name,
// open to others. A folder of this run's own stands in, under a name no one
// can have taken before and used only once it is seen to be this user's alone.
// A copy started later makes its own, so it cannot hand over to this one.
QString MakePrivateFolder()
{
    const QString temporary = QDir::tempPath();
    RemoveFoldersOfEndedRuns(temporary);
    QByteArray name = QFile::encodeName(temporary + u'/' + PrivateFolderPrefix()) + "XXXXXX";
    if (!::mkdtemp(name.data()))
        return {};
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 07777) != S_IRWXU)
        return {}; // replaced since: whatever stands there now is not this run's
    RemoveAtEndOfRun(EndOfRunStep::RemoveMadeFolder, nullptr, [name] { ::rmdir(name.constData()); });
    return QFile::decodeName(name);
}

} // namespace

QString WorkingDatabaseFolder()
{
    // Decided once: every step of the run must find its file in one folder.
    static const QString folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return runtime.isEmpty() ? MakePrivateFolder() : runtime;
    }();
    return folder;
}

void DeleteWorkingDatabase(const QString &path)
{
    try {
        const QByteArray name = QFile::encodeName(path);
        const FolderLock folder(path);
        struct stat status {};
        if (::lstat(name.constData(), &status) != 0 || S_ISDIR(status.st_mode))
            return;
        if (!S_ISREG(status.st_mode)) {
            ::unlink(name.constData()); // a link is removed as a link
            return;
        }
        Descriptor stale{TakeRegularFile(name, path)};
        if (stale.fd >= 0)
            ::unlink(name.constData());
    } catch (const std::system_error &) {
        // In use, or out of reach: the write that follows decides.
    }
}

void WorkingFile::claim(const QString &path)
{
    release();
    const QByteArray name = QFile::encodeName(path);
    const FolderLock folder(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0) {
        if (S_ISLNK(status.st_mode))
            ThrowErrno(ELOOP, "a link stands at", path);
        if (S_ISDIR(status.st_mode))
            ThrowErrno(EISDIR, "a folder stands at", path);
        if (!S_ISREG(status.st_mode))
            ThrowErrno(EINVAL, "not a regular file:", path);
        // Left by an earlier run: it goes while this copy holds it.
        Descriptor stale{TakeRegularFile(name, path)};
        if (stale.fd >= 0 && ::unlink(name.constData()) != 0)
            ThrowErrno(errno, "cannot replace", path);
    }
    Descriptor file{orvessa::files::OpenNoFollow(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0600)};
    if (file.fd < 0)
        ThrowErrno(errno, "cannot create", path);
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
        throw WorkingFileInUse(path);
    fd_ = file.release();
    name_ = name;
    RemoveAtEndOfRun(EndOfRunStep::RemoveHeldFile, this, [fd = fd_, name] {
        if (IsFileAt(fd, name))
            ::unlink(name.constData());
    });
}

bool WorkingFile::held() const
{
    return fd_ >= 0;
}

int WorkingFile::descriptor() const
{
    return fd_;
}

void WorkingFile::write(const unsigned char *data, qint64 size)
{
    if (orvessa::files::WriteAll(fd_, data, size_t(size)))
        return;
    // A full disk: the part written is of no use to anyone.
    const int error = errno;
    if (IsFileAt(fd_, name_))
        ::unlink(name_.constData());
    release();
    throw std::system_error(error, std::generic_category(), "cannot write the working file");
}

void WorkingFile::removeFile(const QString &path)
{
    if (!held()) {
        DeleteWorkingDatabase(path);
        return;
    }
    // Only the file this run wrote and still holds: whatever has taken its
    // place at the path since belongs to someone else.
    const QByteArray name = QFile::encodeName(path);
    if (IsFileAt(fd_, name))
        ::unlink(name.constData());
    release();
}

void WorkingFile::release()
{
    if (fd_ < 0)
        return;
    NothingToRemoveAtEndOfRun(EndOfRunStep::RemoveHeldFile, this);
    ::close(fd_);
    fd_ = -1;
}

#endif

} // namespace orvessa::process
