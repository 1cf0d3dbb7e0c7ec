#include "orvessa/app/StartupTrace.h"

#ifdef ORVESSA_STARTUP_TRACE

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace orvessa::app {

namespace {

using Clock = std::chrono::steady_clock;

struct Mark {
    const char *step;
    Clock::time_point at;
    // Processor time of the user-interface thread: what the step itself
    // cost, whatever else the machine was doing meanwhile.
    double threadMilliseconds;
};

double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::vector<Mark> &Marks()
{
    static std::vector<Mark> marks = [] {
        std::vector<Mark> reserved;
        reserved.reserve(32);
        return reserved;
    }();
    return marks;
}

void PrintMarks()
{
    const std::vector<Mark> &marks = Marks();
    if (marks.empty())
        return;
    std::fprintf(stderr, "start-up trace (ms since the first mark, ms of the step, processor ms of the step):\n");
    const Mark *previous = &marks.front();
    for (const Mark &mark : marks) {
        const auto since = std::chrono::duration<double, std::milli>(mark.at - marks.front().at).count();
        const auto step = std::chrono::duration<double, std::milli>(mark.at - previous->at).count();
        std::fprintf(stderr, "%9.2f %8.2f %8.2f  %s\n", since, step,
                     mark.threadMilliseconds - previous->threadMilliseconds, mark.step);
        previous = &mark;
    }
}

// The first paint event begins the window's first drawing; the drawing has
// reached the X server once the event loop takes its next turn.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(QWidget &window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            StartupMark("first layout done, first paint begins");
            QTimer::singleShot(0, this, [this] {
                StartupMark("first paint done and flushed");
                PrintMarks();
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

void StartupMark(const char *step)
{
    Marks().push_back({step, Clock::now(), ThreadMilliseconds()});
}

void TraceUntilFirstPaint(QWidget &window)
{
    new FirstPaintWatch(window);
}

} // namespace orvessa::app

#endif
