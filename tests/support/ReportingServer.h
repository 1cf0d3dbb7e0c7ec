#pragma once
// A server started for one run that reports itself ready with a line on a
// descriptor it is told (Xvfb its display number, dbus-daemon its address).

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvessa::testing {

struct StartedServer {
    pid_t pid = -1;
    std::string reported; // the line, without its newline
};

// Starts the program `arguments(fd)` names, with its output thrown away, and
// waits for its line on descriptor `fd`; throws, with the server ended, when
// none comes.
StartedServer StartReportingServer(const std::function<std::vector<std::string>(const std::string &fd)> &arguments);

// Ends a server started so; nothing for pid -1.
void EndServer(pid_t &pid);

} // namespace orvessa::testing
