#pragma once
// A server the harness starts for its whole run (the X server, the session
// bus), which says it is ready with one line on a pipe it is told of.

#include <string>
#include <sys/types.h>
#include <vector>

struct RunServer {
    pid_t pid = -1;
    std::string readyLine;
};

// Starts `command`, in which "{fd}" stands for the pipe's number, and returns
// once the server has written its line there; throws, with the server ended,
// when it does not.
RunServer StartRunServer(std::vector<std::string> command);

// Ends it and waits for it.
void StopRunServer(const RunServer &server);
