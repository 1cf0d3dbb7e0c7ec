#include "orvessa/process/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvessa::process {

namespace {

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t receivedSignal = 0;

#ifndef _WIN32
constexpr int ClosingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Started under nohup or as a shell's background job, the program finds
// SIGHUP, or SIGINT and SIGQUIT, ignored, and so it keeps them, as the one who
// started it asked. SIGTERM always closes it.
bool InheritedAsIgnored(int signal)
{
    struct sigaction current {};
    return signal != SIGTERM && ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
#endif

#ifndef _WIN32
extern "C" void NoteSignal(int)
{
    receivedSignal = 1;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
}
#endif

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> close)
    : close_(std::move(close))
{
#ifndef _WIN32
    sigemptyset(&handled_);
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        close_();
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : ClosingSignals)
        if (!InheritedAsIgnored(signal)) {
            ::sigaction(signal, &action, nullptr);
            sigaddset(&handled_, signal);
        }
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifndef _WIN32
    if (!notifier_)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (const int signal : ClosingSignals)
        if (sigismember(&handled_, signal) == 1)
            ::sigaction(signal, &action, nullptr);
    delete notifier_;
    for (int &end : pipeEnds)
        ::close(std::exchange(end, -1));
#endif
}

bool TerminationSignalReceived()
{
    return receivedSignal != 0;
}

} // namespace orvessa::process
