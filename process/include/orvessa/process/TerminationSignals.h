#pragma once
// SIGTERM, SIGINT, SIGHUP and SIGQUIT (the session ending, Ctrl+C, the
// terminal gone, Ctrl+\) end the run as 退出 does: the main window closes, so
// its close handler runs and the working file goes. The signal handler itself
// only writes a byte to a pipe; the closing happens on the user-interface
// thread. The others found ignored at start stay ignored.

#include <QObject>

#include <functional>

#ifndef _WIN32
#include <csignal>
#endif

class QSocketNotifier;

namespace orvessa::process {

class TerminationSignals : public QObject {
public:
    // `close` runs on the user-interface thread at each signal, in whatever
    // event loop runs then. One instance per process, made after the
    // application object.
    explicit TerminationSignals(std::function<void()> close);
    ~TerminationSignals() override;

private:
    std::function<void()> close_;
    QSocketNotifier *notifier_ = nullptr;
#ifndef _WIN32
    sigset_t handled_{}; // those given to the handler; not those found ignored
#endif
};

// A signal came, whether or not `close` has run for it yet: what start-up
// waits for (a running copy's answer) it waits for no longer.
bool TerminationSignalReceived();

} // namespace orvessa::process
