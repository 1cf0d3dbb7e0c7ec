#include "SessionBus.h"

#include "XvfbDisplay.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

SessionBus::SessionBus()
{
    int ready[2];
    if (::pipe(ready) != 0)
        throw std::runtime_error("no pipe for dbus-daemon");
    const std::string printAddress = "--print-address=" + std::to_string(ready[1]);
    daemon_ = ::fork();
    if (daemon_ < 0)
        throw std::runtime_error("cannot fork for dbus-daemon");
    if (daemon_ == 0) {
        ::close(ready[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", printAddress.c_str(),
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    try {
        address_ = ReadReadyLine(ready[0], "dbus-daemon");
    } catch (...) {
        ::close(ready[0]);
        ::kill(daemon_, SIGKILL);
        ::waitpid(daemon_, nullptr, 0);
        throw;
    }
    ::close(ready[0]);
}

SessionBus::~SessionBus()
{
    ::kill(daemon_, SIGTERM);
    ::waitpid(daemon_, nullptr, 0);
}
