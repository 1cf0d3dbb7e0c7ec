#include "StartupTrace.h"

#ifdef ORVESSA_STARTUP_TRACE

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Mark {
    const char *step;
    Clock::time_point at;
};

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
    std::fprintf(stderr, "start-up trace (ms since the first mark, ms of the step):\n");
    Clock::time_point previous = marks.front().at;
    for (const Mark &mark : marks) {
        const auto since = std::chrono::duration<double, std::milli>(mark.at - marks.front().at).count();
        const auto step = std::chrono::duration<double, std::milli>(mark.at - previous).count();
        std::fprintf(stderr, "%9.2f %8.2f  %s\n", since, step, mark.step);
        previous = mark.at;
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
    Marks().push_back({step, Clock::now()});
}

void TraceUntilFirstPaint(QWidget &window)
{
    new FirstPaintWatch(window);
}

#endif
