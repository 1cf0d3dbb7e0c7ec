#pragma once
// The environment a launch gets: the caller's, as a user's shell would hand
// it on, without anything that names a platform plug-in, another display or
// the caller's own home and runtime state, and with the run's X server and
// the launch's fresh session.

#include "FreshSession.h"

#include <string>
#include <vector>

// "NAME=value" each.
std::vector<std::string> LaunchEnvironment(const std::string &display, const std::string &sessionBus,
                                           const FreshSession &session);
