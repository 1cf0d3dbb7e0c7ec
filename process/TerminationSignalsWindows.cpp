// On Windows the console's control events (Ctrl+C, Ctrl+Break, its window
// closed, log-off, shut-down) and the session's end (WM_ENDSESSION) take the
// place of the signals. The control handler runs on a thread of the system's:
// it hands the closing to the user-interface thread and, for the events after
// which the system ends the process, waits until the closing is done.

#include "orvessa/process/TerminationSignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <atomic>
#include <memory>

#include <windows.h>

namespace orvessa::process {

namespace {

std::atomic<bool> receivedEvent{false};
TerminationSignals *listener = nullptr;
std::function<void()> closeOnEvent; // runs on the user-interface thread
HANDLE closed = nullptr;            // set once closeOnEvent has run for an event

// The system waits about five seconds for the handler after these, then ends the process.
constexpr DWORD ClosingWaitMs = 4000;

BOOL WINAPI NoteControlEvent(DWORD event)
{
    receivedEvent = true;
    ResetEvent(closed);
    QMetaObject::invokeMethod(
        listener,
        [] {
            closeOnEvent();
            SetEvent(closed);
        },
        Qt::QueuedConnection);
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        WaitForSingleObject(closed, ClosingWaitMs);
    return TRUE;
}

// After WM_ENDSESSION returns the process may end at any moment: the closing
// happens before it does. The closing destroys the window the message came
// to, so the message ends here: Qt would go on with that window.
class SessionEnd : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        if (type != "windows_generic_MSG" || msg->message != WM_ENDSESSION || !msg->wParam)
            return false;
        receivedEvent = true;
        closeOnEvent();
        *result = 0;
        return true;
    }
};

std::unique_ptr<SessionEnd> sessionEnd;

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> close)
    : close_(std::move(close))
{
    listener = this;
    closeOnEvent = [this] { close_(); };
    closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    sessionEnd = std::make_unique<SessionEnd>();
    QCoreApplication::instance()->installNativeEventFilter(sessionEnd.get());
    SetConsoleCtrlHandler(NoteControlEvent, TRUE);
}

TerminationSignals::~TerminationSignals()
{
    SetConsoleCtrlHandler(NoteControlEvent, FALSE);
    QCoreApplication::instance()->removeNativeEventFilter(sessionEnd.get());
    sessionEnd.reset();
    CloseHandle(closed);
    closeOnEvent = nullptr;
    listener = nullptr;
}

bool TerminationSignalReceived()
{
    return receivedEvent;
}

} // namespace orvessa::process
