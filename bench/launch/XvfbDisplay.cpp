#include "XvfbDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int ReadyTimeoutMilliseconds = 10000;

} // namespace

// Xvfb writes its display number and a newline once it listens, dbus-daemon
// its address.
std::string ReadReadyLine(int fd, const char *program)
{
    std::string line;
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, ReadyTimeoutMilliseconds) <= 0)
            throw std::runtime_error(std::string(program) + " did not get ready");
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw std::runtime_error(std::string(program) + " ended at start (is its package installed?)");
        if (c == '\n')
            return line;
        line += c;
    }
}

XvfbDisplay::XvfbDisplay()
{
    int ready[2];
    if (::pipe(ready) != 0)
        throw std::runtime_error("no pipe for Xvfb");
    const std::string fd = std::to_string(ready[1]);
    server_ = ::fork();
    if (server_ < 0)
        throw std::runtime_error("cannot fork for Xvfb");
    if (server_ == 0) {
        ::close(ready[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
                 "1280x1024x24", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    try {
        name_ = ReadReadyLine(ready[0], "Xvfb");
        name_.insert(0, 1, ':');
    } catch (...) {
        ::close(ready[0]);
        ::kill(server_, SIGKILL);
        ::waitpid(server_, nullptr, 0);
        throw;
    }
    ::close(ready[0]);
}

XvfbDisplay::~XvfbDisplay()
{
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
}
