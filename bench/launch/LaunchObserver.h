#pragma once
// Launches a program on an X server and reads its start-up from the
// server's side: when its first top-level window is mapped, and when the
// last drawing into a mapped top-level window happened before a quiet
// period; then its memory, before it is ended.

#include <chrono>
#include <set>
#include <string>

#include <xcb/xcb.h>

struct LaunchFigures {
    // From just before the fork.
    double mapMilliseconds = 0;
    double drawnMilliseconds = 0;
    // Over the process tree at the end of the quiet period.
    long residentKiB = 0;
    // SIGTERM was not enough.
    bool killed = false;
};

class LaunchObserver {
public:
    // Connects to `display`; throws when it cannot or the server lacks DAMAGE.
    LaunchObserver(const std::string &display, const std::string &sessionBus);
    ~LaunchObserver();
    LaunchObserver(const LaunchObserver &) = delete;
    LaunchObserver &operator=(const LaunchObserver &) = delete;

    // One launch of `program` in a fresh session; throws when it shows no
    // window, draws nothing or exits by itself.
    LaunchFigures launch(const std::string &program);

private:
    using Clock = std::chrono::steady_clock;

    // Handles what has arrived; `now` stamps it.
    void takeEvents(Clock::time_point now);
    // Until every window of the last launch is gone from the server.
    void awaitWindowsGone();

    std::string display_;
    std::string sessionBus_;
    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    uint8_t damageNotify_ = 0;

    // Of the launch under way.
    std::set<xcb_window_t> topLevels_;
    std::set<xcb_window_t> mapped_;
    Clock::time_point firstMap_{};
    Clock::time_point lastDrawn_{};
};
