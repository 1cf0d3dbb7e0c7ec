#include "orvessa/jet4/Jet4PageFile.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <cstdio>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include "AccessAttributes.h"
#include "orvessa/files/PosixFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvessa::jet4 {

namespace {

using NativeName = std::filesystem::path::string_type;

// The temporary file being written, for the handler that removes it when the
// process is ended: a copy of its name in static storage, valid while
// `interruptedFileSet` is true. A lock-free atomic may be read in a signal
// handler, as Windows' control handler reads it from a thread of its own.
#ifdef _WIN32
std::filesystem::path::value_type interruptedFile[32768];
#else
std::filesystem::path::value_type interruptedFile[4096];
#endif
std::atomic<bool> interruptedFileSet{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void RememberTemporary(const NativeName &name)
{
    if (name.size() >= std::size(interruptedFile))
        return;
    interruptedFileSet = false;
    name.copy(interruptedFile, name.size());
    interruptedFile[name.size()] = 0;
    interruptedFileSet = true;
}

// Called after the file is renamed or removed, so that an interruption in
// between finds nothing left to remove rather than a file left behind.
void ForgetTemporary()
{
    interruptedFileSet = false;
}

// The system's calls the page file is made of, one set per system. Each
// reports failure by its return value, with the reason in LastSystemError().
#ifdef _WIN32

// The file is open with FILE_SHARE_DELETE, so deleting it here marks it for
// removal once the process ends and its handle closes. FALSE: the next
// handler, the system's own, ends the process.
BOOL WINAPI RemoveTemporaryAndEnd(DWORD)
{
    if (interruptedFileSet)
        DeleteFileW(interruptedFile);
    return FALSE;
}

void RemoveOnInterrupt()
{
    SetConsoleCtrlHandler(RemoveTemporaryAndEnd, TRUE);
}

std::string LastSystemError()
{
    const DWORD error = GetLastError();
    return error ? std::system_category().message(int(error)) : std::string();
}

// Nothing of the old file passes to the new one: Windows gives it the
// folder's inherited access, as it gives any new file there.
struct ReplacedFile {};

// Renaming over anything but a regular file would replace a link (never its
// target), a folder or a device with the database.
ReplacedFile ReplaceableTarget(const std::filesystem::path &target)
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        throw std::runtime_error(target.string() + ": the output is a symbolic link; refusing to replace it");
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        throw std::runtime_error(target.string() + ": the output exists and is not a regular file");
    return {};
}

std::wstring RandomSuffix()
{
    static std::random_device source;
    wchar_t suffix[16];
    std::swprintf(suffix, std::size(suffix), L"%08x", unsigned(source()));
    return suffix;
}

// CREATE_NEW at a name of its own: a file or link planted at the name is
// neither followed nor overwritten.
int CreateTemporaryBeside(const std::filesystem::path &target, NativeName &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target.native() + L".part-" + RandomSuffix();
        const HANDLE file =
            CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return -1;
        }
        RememberTemporary(name);
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
        if (fd < 0) {
            CloseHandle(file);
            DeleteFileW(name.c_str());
            ForgetTemporary();
        }
        return fd;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return -1;
}

void TakeOwnerAndAccess(int, const std::filesystem::path &, const ReplacedFile &)
{}

bool WriteAt(int fd, const Page &content, std::uint64_t at)
{
    OVERLAPPED position{};
    position.Offset = DWORD(at);
    position.OffsetHigh = DWORD(at >> 32);
    DWORD written = 0;
    return WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), content.data(), DWORD(content.size()), &written,
                     &position)
           && written == content.size();
}

bool CloseFile(int fd)
{
    return _close(fd) == 0;
}

void RemoveFile(const std::filesystem::path &path)
{
    DeleteFileW(path.c_str());
}

bool RenameOver(const std::filesystem::path &from, const std::filesystem::path &to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
}

#else

extern "C" void RemoveTemporaryAndEnd(int signal)
{
    if (interruptedFileSet)
        ::unlink(interruptedFile);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void RemoveOnInterrupt()
{
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

std::string LastSystemError()
{
    const int error = errno;
    return error ? std::strerror(error) : std::string();
}

// What stands at the target: its owner and mode, which the new file takes.
using ReplacedFile = std::optional<struct stat>;

// What stands at the target now, or nullopt when nothing does. Anything but a
// regular file is refused: renaming over it would replace a device, a pipe,
// a socket or a link (never its target) with the database.
ReplacedFile ReplaceableTarget(const std::filesystem::path &target)
{
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw std::runtime_error(target.string() + ": cannot look at the output: " + std::strerror(errno));
    }
    if (S_ISLNK(status.st_mode))
        throw std::runtime_error(target.string() + ": the output is a symbolic link; refusing to replace it");
    if (!S_ISREG(status.st_mode))
        throw std::runtime_error(target.string() + ": the output exists and is not a regular file");
    return status;
}

// Holds back the termination signals while the temporary file is made and
// its name remembered: a signal delivered in between would find a file but
// no name to remove it by.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~TerminationSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    TerminationSignalsHeld(const TerminationSignalsHeld &) = delete;
    TerminationSignalsHeld &operator=(const TerminationSignalsHeld &) = delete;

private:
    sigset_t previous_;
};

// A name of its own, made by mkostemp with O_EXCL: a link or file planted at
// any name beside the target is neither followed nor overwritten.
int CreateTemporaryBeside(const std::filesystem::path &target, NativeName &name)
{
    name = target.native() + ".part-XXXXXX";
    const TerminationSignalsHeld held;
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        RememberTemporary(name);
    return fd;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The new file takes the place of the old one, so it takes its owner where
// the tool may give it, and never more access than the old one allowed: its
// ACL and labels, then its mode. Until then the file is its owner's alone, as
// mkostemp made it; whoever could open it sooner would keep reading what
// comes. A new database is an ordinary output.
void TakeOwnerAndAccess(int fd, const std::filesystem::path &target, const ReplacedFile &replaced)
{
    if (!replaced) {
        ::fchmod(fd, 0666 & ~CurrentUmask());
        return;
    }
    // Where the tool may not give the file away, the group alone.
    static_cast<void>(::fchown(fd, replaced->st_uid, replaced->st_gid) == 0
                      || ::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid) == 0);
    TakeAccessAttributes(target, fd);
    ::fchmod(fd, replaced->st_mode & 0777);
}

bool WriteAt(int fd, const Page &content, std::uint64_t at)
{
    return orvessa::files::WriteAllAt(fd, content.data(), content.size(), static_cast<off_t>(at));
}

bool CloseFile(int fd)
{
    return ::close(fd) == 0;
}

void RemoveFile(const std::filesystem::path &path)
{
    ::unlink(path.c_str());
}

bool RenameOver(const std::filesystem::path &from, const std::filesystem::path &to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

#endif

} // namespace

void RemoveTemporaryFileOnInterrupt()
{
    RemoveOnInterrupt();
}

PageFile::PageFile(std::filesystem::path target)
    : target_(std::move(target))
{
    const ReplacedFile replaced = ReplaceableTarget(target_);
    NativeName name;
    fd_ = CreateTemporaryBeside(target_, name);
    if (fd_ < 0) {
        temporary_ = target_;
        temporary_ += ".part";
        fail("cannot create");
    }
    temporary_ = name;
    try {
        TakeOwnerAndAccess(fd_, target_, replaced);
    } catch (...) {
        CloseFile(fd_);
        RemoveFile(temporary_);
        ForgetTemporary();
        throw;
    }
}

PageFile::~PageFile()
{
    if (!committed_) {
        if (fd_ >= 0)
            CloseFile(fd_);
        RemoveFile(temporary_);
        ForgetTemporary();
    }
}

void PageFile::fail(const char *what) const
{
    const std::string reason = LastSystemError();
    throw std::runtime_error(target_.string() + ": " + what + " " + temporary_.filename().string()
                             + (reason.empty() ? std::string() : ": " + reason));
}

void PageFile::write(std::uint32_t page, const Page &content)
{
    if (page >= pageCount_)
        throw std::logic_error("write to a page that was never allocated");
    if (!WriteAt(fd_, content, std::uint64_t{page} * PageSize))
        fail("cannot write");
    highestWritten_ = std::max(highestWritten_, page + 1);
}

void PageFile::commit()
{
    if (highestWritten_ != pageCount_)
        throw std::logic_error("the last allocated page was never written");
    const int fd = fd_;
    fd_ = -1;
    if (!CloseFile(fd))
        fail("cannot finish writing");
    // Again just before, for whatever has been put there while the tool wrote.
    ReplaceableTarget(target_);
    if (!RenameOver(temporary_, target_))
        throw std::runtime_error(target_.string() + ": cannot put the database in place: " + LastSystemError());
    committed_ = true;
    ForgetTemporary();
}

} // namespace orvessa::jet4
