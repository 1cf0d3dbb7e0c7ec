#pragma once

class QWidget;

namespace orvessa::app {

// Time stamps of start-up's steps, from main to the window's first paint, on
// the monotonic clock; printed to stderr once the first paint is done. They
// are built in only with the CMake option ORVESSA_STARTUP_TRACE; in the
// program as shipped every mark is empty.

#ifdef ORVESSA_STARTUP_TRACE
// Notes that `step` has just ended.
void StartupMark(const char *step);
// Marks the first paint of `window`, then prints every mark.
void TraceUntilFirstPaint(QWidget &window);
#else
inline void StartupMark(const char *)
{}
inline void TraceUntilFirstPaint(QWidget &)
{}
#endif

} // namespace orvessa::app
