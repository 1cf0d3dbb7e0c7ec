#include "SessionBus.h"

#include "ReportingServer.h"

namespace orvessa::testing {

SessionBus::SessionBus()
{
    StartedServer server = StartReportingServer([](const std::string &fd) {
        return std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=" + fd};
    });
    pid_ = server.pid;
    address_ = server.reported;
}

SessionBus::~SessionBus()
{
    EndServer(pid_);
}

} // namespace orvessa::testing
