/*
 * Starts a program with posix_spawn and times its first window from events the X server reports.
 * The constructor connects, checks for DAMAGE and subscribes to the root window, which has to
 * happen before a launch because the launch loop relies on those events. That loop attaches a
 * damage watch to each new top-level window, takes the first one mapped as the program's window
 * and ends when its drawing pauses. It then requests a close and reaps the child, whose resource
 * usage completes the result. The connection is shared by successive launches, so each begins by
 * emptying the event queue.
 */
#include "WindowWatch.h"

#include "XcbAtom.h"

#include <xcb/damage.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for any start-up on a loaded machine; a program past it hangs.
constexpr auto LaunchTimeout = std::chrono::seconds(30);
// Counted from the close request, separately from the launch limit.
constexpr auto ExitTimeout = std::chrono::seconds(10);
// In pixels: less is a text cursor's blink, which would hold off the quiet
// period for ever, not the window being drawn.
constexpr int SmallestDrawing = 256;

// Turns a missing atom into an exception, so atom 0 never ends up in a close message.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_atom_t atom = orvessa::testing::InternAtom(connection, name);
    if (atom == XCB_NONE)
        throw std::runtime_error(std::string("no atom ") + name);
    return atom;
}

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Waits for the child's end; a child that outlasts `timeout` is killed.
// Returns its exit status and fills `usage`.
int Reap(pid_t child, rusage &usage, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            return status;
        // An interrupted call is no failure: it falls through to the deadline check and is tried
        // again.
        if (done < 0 && errno != EINTR)
            throw std::runtime_error("lost the launched program");
        if (Clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            throw std::runtime_error("the program did not exit once its window was closed");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

WindowWatch::WindowWatch(const std::string &display)
{
    int screenNumber = 0;
    connection_ = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection_))
        throw std::runtime_error("cannot connect to the X server " + display);
    const xcb_setup_t *setup = xcb_get_setup(connection_);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // The display string may name a screen: for ":0.1" screenNumber is 1, so the iterator advances
    // once.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present)
        throw std::runtime_error("the X server has no DAMAGE extension");
    // The server assigns extension event codes at run time, so this one can't be a compile-time
    // constant.
    damageNotify_ = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
    // DAMAGE expects a client to negotiate the version before its other requests; the reply itself
    // is not needed, only freed.
    free(xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    // Creation and mapping of every top-level window.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    wmProtocols_ = Atom(connection_, "WM_PROTOCOLS");
    wmDeleteWindow_ = Atom(connection_, "WM_DELETE_WINDOW");
    xcb_flush(connection_);
}

WindowWatch::~WindowWatch()
{
    xcb_disconnect(connection_);
}

LaunchResult WindowWatch::launch(const std::string &program, const std::vector<std::string> &environment,
                                 std::chrono::milliseconds quiet)
{
    discardPendingEvents();
    // These pointers borrow the strings in `environment`. The list replaces the child's
    // environment entirely, so the child inherits no variable that is absent from it.
    std::vector<char *> envp;
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    char *const arguments[] = {const_cast<char *>(program.c_str()), nullptr};

    // Taken before the spawn, so both reported times include creating the process.
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, envp.data()) != 0)
        throw std::runtime_error("cannot launch " + program);

    LaunchResult result;
    xcb_window_t shown = XCB_NONE;
    std::optional<Clock::time_point> lastDrawn;
    const int fd = xcb_get_file_descriptor(connection_);
    // Kills and reaps the child, then returns the exception for the caller to throw. Only usable
    // while the child has not been reaped.
    const auto fail = [&](const std::string &why) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return std::runtime_error(program + ": " + why);
    };
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            const auto now = Clock::now();
            // The top bit marks events sent by another client through SendEvent; without the mask
            // such an event would match no type.
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                // Override-redirect windows, such as menus and tooltips, bypass the window manager
                // and are not taken for the program's window.
                if (created->parent == root_ && !created->override_redirect)
                    startWatching(created->window);
            } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
                const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (mapped->event == root_ && !mapped->override_redirect) {
                    shown = mapped->window;
                    result.mapSeconds = Seconds(now - start);
                }
            } else if (type == damageNotify_) {
                const auto *damaged = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                // Each rectangle is judged alone: 16 by 16 gives 256 and counts, 2 by 17 gives 34
                // and does not. Drawing reported before the map event is ignored, as `shown` is
                // still unset.
                if (damaged->drawable == shown && damaged->area.width * damaged->area.height >= SmallestDrawing)
                    lastDrawn = now;
            }
            // Errors (a window gone before it could be watched) are of no interest.
            std::free(event);
        }
        if (xcb_connection_has_error(connection_))
            throw fail("the X connection broke");
        const auto now = Clock::now();
        if (lastDrawn && now - *lastDrawn >= quiet)
            break;
        if (now - start > LaunchTimeout)
            throw fail(shown ? "its window never became quiet" : "it showed no window");
        // This waitpid has already reaped the child, so the exception is thrown directly: `fail`
        // would signal a process id that is no longer ours.
        if (::waitpid(child, nullptr, WNOHANG) == child)
            throw std::runtime_error(program + ": it exited before its window was drawn");
        // With quiet at 500 ms and the last drawing 200 ms ago, 300 ms remain. Rounding up keeps a
        // remainder below one millisecond from becoming a zero timeout and a busy loop.
        const auto wait = lastDrawn ? quiet - (now - *lastDrawn) : quiet;
        pollfd readable{fd, POLLIN, 0};
        ::poll(&readable, 1, int(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
    }
    // The quiet period is not included: a last drawing at 0.8 s with 0.5 s of quiet ends the loop
    // near 1.3 s but reports 0.8. The loop breaks only once lastDrawn is set.
    result.drawnSeconds = Seconds(*lastDrawn - start);

    // Asked while the window still exists; without a reply, width and height stay 0.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, shown), nullptr), &std::free);
    if (geometry) {
        result.width = geometry->width;
        result.height = geometry->height;
    }

    askToClose(shown);
    rusage usage{};
    const int status = Reap(child, usage, ExitTimeout);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + ": it did not exit cleanly once closed");
    // Linux gives ru_maxrss in KiB, so no conversion is needed.
    result.peakResidentKiB = usage.ru_maxrss;
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
}

// Whatever the last launch's windows left behind (their destruction, late
// drawing) must not count for the next one.
void WindowWatch::discardPendingEvents()
{
    // A round trip: once this reply is in, the events the server generated before it have arrived
    // too and the loop below can drain them.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
        std::free(event);
}

// Watched from its creation, before the program can draw into it.
void WindowWatch::startWatching(xcb_window_t window)
{
    // Raw rectangles report every drawing, even over an area already damaged, so the damage never
    // has to be subtracted to keep reports coming.
    xcb_damage_create(connection_, xcb_generate_id(connection_), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // Requests are buffered; left unsent, the watch could start after the first drawing.
    xcb_flush(connection_);
}

// What a window manager sends for the close box.
void WindowWatch::askToClose(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = wmProtocols_;
    message.data.data32[0] = wmDeleteWindow_;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection_);
}
