#pragma once
// Launches a program on an X server and watches its window from the server's
// side, as a user would see it: when its top-level window is first mapped,
// and when drawing into that window last happened before a quiet period
// (XDamage; a drawing of under 256 pixels does not count). Then it closes the window as the window manager's close box
// would and reads the program's peak resident memory at its exit.

#include <chrono>
#include <string>
#include <vector>

#include <xcb/xcb.h>

struct LaunchResult {
    // Both counted from just before the launch.
    double mapSeconds = 0;
    double drawnSeconds = 0;
    long peakResidentKiB = 0;
    // Processor time of the whole run, user and system: less shaken than the
    // times above by other work on the machine.
    double cpuSeconds = 0;
    int width = 0;
    int height = 0;
};

class WindowWatch {
public:
    // Connects to `display`; throws when it cannot or the server has no DAMAGE.
    explicit WindowWatch(const std::string &display);
    ~WindowWatch();
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    // Runs `program` with `environment` ("NAME=value" each) until its window
    // has been quiet for `quiet`; throws when it shows no window, exits early
    // or does not exit cleanly once closed.
    LaunchResult launch(const std::string &program, const std::vector<std::string> &environment,
                        std::chrono::milliseconds quiet);

private:
    void discardPendingEvents();
    void startWatching(xcb_window_t window);
    void askToClose(xcb_window_t window);

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageNotify_ = 0;
    xcb_atom_t wmProtocols_ = 0;
    xcb_atom_t wmDeleteWindow_ = 0;
};
