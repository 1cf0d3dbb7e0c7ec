#include "LaunchObserver.h"

#include "FreshSession.h"
#include "LaunchEnvironment.h"
#include "ProcessTreeMemory.h"

#include <xcb/damage.h>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// No drawing for this long: the window is drawn.
constexpr auto QuietPeriod = 1500ms;
// Smaller drawings are a text cursor's blink, not the window being drawn.
constexpr int SmallestDrawnArea = 256;
constexpr auto LaunchTimeout = 30s;
constexpr auto TermGrace = 500ms;
constexpr auto WindowsGoneTimeout = 5s;

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

std::vector<char *> NullTerminated(std::vector<std::string> &texts)
{
    std::vector<char *> pointers;
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reaps every ended process of ours: the launch's own and, as this process
// is their subreaper, whatever the launch started and left.
bool ReapEnded(pid_t leader)
{
    bool leaderEnded = false;
    pid_t ended = 0;
    while ((ended = ::waitpid(-1, nullptr, WNOHANG)) > 0)
        leaderEnded |= ended == leader;
    return leaderEnded;
}

// SIGTERM to the launch's process group, SIGKILL to whatever of it outlasts
// the grace time (a helper the program started may wait seconds to end its
// own); each of them is reaped. Returns whether the program itself was killed.
bool EndProcessGroup(pid_t leader)
{
    ::kill(-leader, SIGTERM);
    bool leaderEnded = false;
    const auto deadline = std::chrono::steady_clock::now() + TermGrace;
    while (std::chrono::steady_clock::now() < deadline) {
        leaderEnded |= ReapEnded(leader);
        if (leaderEnded && ::kill(-leader, 0) != 0)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    ::kill(-leader, SIGKILL);
    if (!leaderEnded)
        ::waitpid(leader, nullptr, 0);
    while (::waitpid(-leader, nullptr, 0) > 0)
        continue;
    ReapEnded(leader);
    return !leaderEnded;
}

} // namespace

LaunchObserver::LaunchObserver(const std::string &display, const std::string &sessionBus)
    : display_(display)
    , sessionBus_(sessionBus)
{
    // Helpers a launch starts and leaves come back to this process, which
    // reaps them before the next launch.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    int screen = 0;
    connection_ = xcb_connect(display.c_str(), &screen);
    if (xcb_connection_has_error(connection_))
        throw std::runtime_error("cannot connect to " + display);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (; screen > 0; --screen)
        xcb_screen_next(&roots);
    root_ = roots.data->root;

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present)
        throw std::runtime_error("the X server has no DAMAGE extension");
    damageNotify_ = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
    std::free(xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    // Creation, mapping and destruction of the root's children.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
}

LaunchObserver::~LaunchObserver()
{
    xcb_disconnect(connection_);
}

LaunchFigures LaunchObserver::launch(const std::string &program)
{
    const FreshSession session;
    std::vector<std::string> environment = LaunchEnvironment(display_, sessionBus_, session);
    std::vector<std::string> arguments{program};
    const std::vector<char *> envp = NullTerminated(environment);
    const std::vector<char *> argv = NullTerminated(arguments);
    mapped_.clear();
    firstMap_ = lastDrawn_ = {};

    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        ::setpgid(0, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Either side may come first; the group must exist before it is signalled.
    ::setpgid(child, child);

    const auto fail = [&](const std::string &why) {
        EndProcessGroup(child);
        return std::runtime_error(program + ": " + why);
    };
    const int fd = xcb_get_file_descriptor(connection_);
    for (;;) {
        const auto now = Clock::now();
        if (lastDrawn_ != Clock::time_point{} && now - lastDrawn_ >= QuietPeriod)
            break;
        if (now - start > LaunchTimeout)
            throw fail(mapped_.empty() ? "it mapped no window" : "its window was never quiet");
        if (::waitpid(child, nullptr, WNOHANG) == child)
            throw fail("it exited during start-up");
        const auto until = lastDrawn_ != Clock::time_point{} ? lastDrawn_ + QuietPeriod : now + QuietPeriod;
        pollfd readable{fd, POLLIN, 0};
        ::poll(&readable, 1, int(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
        takeEvents(Clock::now());
        if (xcb_connection_has_error(connection_))
            throw fail("the X connection broke");
    }

    LaunchFigures figures;
    figures.residentKiB = ProcessTreeResidentKiB(child);
    figures.mapMilliseconds = Milliseconds(firstMap_ - start);
    figures.drawnMilliseconds = Milliseconds(lastDrawn_ - start);
    figures.killed = EndProcessGroup(child);
    awaitWindowsGone();
    return figures;
}

void LaunchObserver::takeEvents(Clock::time_point now)
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == root_ && !created->override_redirect) {
                topLevels_.insert(created->window);
                // Before the program can map and draw into it.
                xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection_);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (map->event == root_ && !map->override_redirect && topLevels_.count(map->window)) {
                if (firstMap_ == Clock::time_point{})
                    firstMap_ = now;
                mapped_.insert(map->window);
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto *destroyed = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
            topLevels_.erase(destroyed->window);
            mapped_.erase(destroyed->window);
        } else if (type == damageNotify_) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (mapped_.count(damage->drawable) && damage->area.width * damage->area.height >= SmallestDrawnArea)
                lastDrawn_ = now;
        }
        // Errors (a window gone before its damage object was made) tell nothing.
        std::free(event);
    }
}

void LaunchObserver::awaitWindowsGone()
{
    const auto deadline = Clock::now() + WindowsGoneTimeout;
    const int fd = xcb_get_file_descriptor(connection_);
    while (!topLevels_.empty() && Clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        ::poll(&readable, 1, 50);
        takeEvents(Clock::now());
    }
    if (!topLevels_.empty())
        throw std::runtime_error("windows of an ended launch stayed on the X server");
}
