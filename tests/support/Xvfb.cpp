#include "Xvfb.h"

#include "ReportingServer.h"

namespace orvessa::testing {

Xvfb::Xvfb()
{
    StartedServer server = StartReportingServer([](const std::string &fd) {
        return std::vector<std::string>{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    });
    pid_ = server.pid;
    display_ = ':' + server.reported;
}

Xvfb::~Xvfb()
{
    stop();
}

void Xvfb::stop()
{
    EndServer(pid_);
}

} // namespace orvessa::testing
