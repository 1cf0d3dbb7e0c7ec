/*
 * Starts a server as a child that inherits the write end of a pipe, and blocks until a line
 * arrives there. RunServer has no destructor, so whoever receives one must pass it to
 * StopRunServer to end and reap the process.
 */
#include "RunServer.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Applies to each wait for a byte, not to the whole line.
constexpr int ReadyTimeoutMilliseconds = 10000;

std::string ReadReadyLine(int fd, const std::string &program)
{
    std::string line;
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, ReadyTimeoutMilliseconds) <= 0)
            throw std::runtime_error(program + " did not get ready");
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means end of file: the server is gone and the last write end closed. That shows
        // only because the parent closes its own copy before reading.
        if (got <= 0)
            throw std::runtime_error(program + " ended at start (is its package installed?)");
        if (c == '\n')
            return line;
        line += c;
    }
}

} // namespace

RunServer StartRunServer(std::vector<std::string> command)
{
    int ready[2];
    if (::pipe(ready) != 0)
        throw std::runtime_error("no pipe for " + command.front());
    // The number must be in the arguments before the fork. With ready[1] = 4,
    // "--print-address={fd}" becomes "--print-address=4".
    for (std::string &word : command) {
        if (const auto at = word.find("{fd}"); at != std::string::npos)
            word.replace(at, 4, std::to_string(ready[1]));
    }
    std::vector<char *> argv;
    for (std::string &word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    RunServer server;
    server.pid = ::fork();
    if (server.pid < 0)
        throw std::runtime_error("cannot fork for " + command.front());
    if (server.pid == 0) {
        ::close(ready[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ready[1]);
    try {
        server.readyLine = ReadReadyLine(ready[0], command.front());
    } catch (...) {
        ::close(ready[0]);
        ::kill(server.pid, SIGKILL);
        ::waitpid(server.pid, nullptr, 0);
        // The caller never gets the pid in this case, so the child had to be killed and reaped
        // here.
        throw;
    }
    ::close(ready[0]);
    return server;
}

void StopRunServer(const RunServer &server)
{
    ::kill(server.pid, SIGTERM);
    ::waitpid(server.pid, nullptr, 0);
}
