#include "Xvfb.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace orvessa::testing {
namespace {

// Reads the display number that Xvfb writes once it is ready.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 20000) <= 0)
            throw std::runtime_error("Xvfb did not report its display within 20 s");
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("Xvfb ended before it reported its display");
        if (c == '\n')
            return number;
        number += c;
    }
}

} // namespace

Xvfb::Xvfb()
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for Xvfb");
    // The writing end goes to Xvfb under the number it is told.
    const int writeEnd = ::dup(report[1]);
    ::close(report[1]);
    const std::string fd = std::to_string(writeEnd);
    const char *const arguments[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                                     "1280x1024x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char *const *>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(writeEnd);
    if (spawned != 0) {
        ::close(report[0]);
        pid_ = -1;
        throw std::runtime_error("cannot start Xvfb (is the xvfb package installed?)");
    }
    try {
        display_ = ':' + ReadDisplayNumber(report[0]);
    } catch (...) {
        ::close(report[0]);
        stop();
        throw;
    }
    ::close(report[0]);
}

Xvfb::~Xvfb()
{
    stop();
}

void Xvfb::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace orvessa::testing
