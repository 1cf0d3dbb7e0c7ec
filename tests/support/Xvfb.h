#pragma once
// A private X server for one test or benchmark run: Xvfb on a display it picks
// itself (-displayfd), so that runs beside each other never meet on one display.

#include <string>
#include <sys/types.h>

namespace orvessa::testing {

class Xvfb {
public:
    // Starts the server and waits until it takes connections; throws when it
    // cannot be started.
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    // ":N", as DISPLAY takes it.
    const std::string &display() const { return display_; }
    // Ends the server now, as when the display goes away under its clients.
    void stop();

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace orvessa::testing
