#include "ReportingServer.h"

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

std::string ReadReportedLine(int fd, const std::string &program)
{
    std::string line;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 20000) <= 0)
            throw std::runtime_error(program + " did not report itself ready within 20 s");
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error(program + " ended before it reported itself ready");
        if (c == '\n')
            return line;
        line += c;
    }
}

} // namespace

StartedServer StartReportingServer(const std::function<std::vector<std::string>(const std::string &fd)> &arguments)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for a server's report");
    // The writing end goes to the server under the number it is told.
    const int writeEnd = ::dup(report[1]);
    ::close(report[1]);
    const std::vector<std::string> words = arguments(std::to_string(writeEnd));
    std::vector<char *> argv;
    for (const std::string &word : words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    StartedServer server;
    const int spawned = posix_spawnp(&server.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(writeEnd);
    if (spawned != 0) {
        ::close(report[0]);
        throw std::runtime_error("cannot start " + words[0] + " (is its package installed?)");
    }
    try {
        server.reported = ReadReportedLine(report[0], words[0]);
    } catch (...) {
        ::close(report[0]);
        EndServer(server.pid);
        throw;
    }
    ::close(report[0]);
    return server;
}

void EndServer(pid_t &pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace orvessa::testing
