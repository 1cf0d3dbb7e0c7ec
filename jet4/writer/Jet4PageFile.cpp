#include "orvessa/jet4/Jet4PageFile.h"

#include "AccessAttributes.h"
#include "orvessa/files/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvessa::jet4 {

namespace {

// The temporary file being written, for the signal handler: a copy of its
// name in static storage, valid while `interruptedFileSet` is 1.
char interruptedFile[4096];
volatile std::sig_atomic_t interruptedFileSet = 0;

void RememberTemporary(const std::filesystem::path &path)
{
    const std::string &name = path.native();
    if (name.size() >= sizeof interruptedFile)
        return;
    interruptedFileSet = 0;
    std::memcpy(interruptedFile, name.c_str(), name.size() + 1);
    interruptedFileSet = 1;
}

// Called after the file is renamed or removed, so that a signal in between
// finds nothing left to remove rather than a file left behind.
void ForgetTemporary()
{
    interruptedFileSet = 0;
}

extern "C" void RemoveTemporaryAndEnd(int signal)
{
    if (interruptedFileSet)
        ::unlink(interruptedFile);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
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

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// What stands at the target now, or nullopt when nothing does. Anything but a
// regular file is refused: renaming over it would replace a device, a pipe,
// a socket or a link (never its target) with the database.
std::optional<struct stat> ReplaceableTarget(const std::filesystem::path &target)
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

// The new file takes the place of the old one, so it takes its owner where
// the tool may give it, and never more access than the old one allowed: its
// ACL and labels, then its mode. Until then the file is its owner's alone, as
// mkostemp made it; whoever could open it sooner would keep reading what
// comes.
void TakeOwnerAndAccess(int fd, const std::filesystem::path &target, const std::optional<struct stat> &replaced)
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

} // namespace

void RemoveTemporaryFileOnInterrupt()
{
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

PageFile::PageFile(std::filesystem::path target)
    : target_(std::move(target))
{
    const std::optional<struct stat> replaced = ReplaceableTarget(target_);
    // A name of its own, made by mkostemp with O_EXCL: a link or file planted
    // at any name beside the target is neither followed nor overwritten.
    std::string name = target_.native() + ".part-XXXXXX";
    {
        const TerminationSignalsHeld held;
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0)
            RememberTemporary(name);
    }
    if (fd_ < 0) {
        temporary_ = target_.native() + ".part";
        fail("cannot create");
    }
    temporary_ = name;
    // mkostemp makes the file for the owner alone; a new database is an ordinary output.
    try {
        TakeOwnerAndAccess(fd_, target_, replaced);
    } catch (...) {
        ::close(fd_);
        ::unlink(temporary_.c_str());
        ForgetTemporary();
        throw;
    }
}

PageFile::~PageFile()
{
    if (!committed_) {
        ::close(fd_);
        ::unlink(temporary_.c_str());
        ForgetTemporary();
    }
}

void PageFile::fail(const char *what) const
{
    const int err = errno;
    throw std::runtime_error(target_.string() + ": " + what + " " + temporary_.filename().string()
                             + (err ? std::string(": ") + std::strerror(err) : ""));
}

void PageFile::write(std::uint32_t page, const Page &content)
{
    if (page >= pageCount_)
        throw std::logic_error("write to a page that was never allocated");
    const off_t at = static_cast<off_t>(page) * static_cast<off_t>(PageSize);
    if (!orvessa::files::WriteAllAt(fd_, content.data(), content.size(), at))
        fail("cannot write");
    highestWritten_ = std::max(highestWritten_, page + 1);
}

void PageFile::commit()
{
    if (highestWritten_ != pageCount_)
        throw std::logic_error("the last allocated page was never written");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("cannot finish writing");
    // Again just before, for whatever has been put there while the tool wrote.
    ReplaceableTarget(target_);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw std::runtime_error(target_.string() + ": cannot put the database in place: " + std::strerror(errno));
    committed_ = true;
    ForgetTemporary();
}

} // namespace orvessa::jet4
