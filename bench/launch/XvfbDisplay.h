#pragma once
// One X server for a whole run: Xvfb with -noreset, so that the server keeps
// its state between the launches as a desktop session's server does, on a
// display number it picks itself.

#include "RunServer.h"

#include <string>

class XvfbDisplay {
public:
    // Returns once the server takes connections; throws when it cannot start.
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    // ":N", as DISPLAY takes it.
    const std::string &name() const { return name_; }

private:
    RunServer server_;
    std::string name_;
};
