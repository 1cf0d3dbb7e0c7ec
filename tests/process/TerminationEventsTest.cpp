// Windows' counterparts of the termination signals: a console control event
// and the end of the session close the window as 退出 does, so its close
// handler runs and the working file goes; a session end that was cancelled
// leaves both as they are.

#include "WindowHarness.h"
#include "orvessa/process/TerminationSignals.h"

#include <QFileInfo>

#include <windows.h>

using namespace orvessa::app;
using namespace orvessa::process;

namespace {

// The window shown on a fixture, with the handler main() installs.
struct ShownWindow {
    ShownWindow() { window.form().show(); }
    StartedWindow window;
    TerminationSignals termination{[] { Form1->close(); }};
};

} // namespace

// How the test ends the run: Ctrl+C on a console, or the session's end.
using RaiseEvent = void (*)(HWND window);
Q_DECLARE_METATYPE(RaiseEvent)

class TerminationEventsTest : public QObject {
    Q_OBJECT

private slots:
    void event_closesWindowAndDeletesWorkingFile_data()
    {
        QTest::addColumn<RaiseEvent>("raise");
        QTest::newRow("Ctrl+C") << RaiseEvent([](HWND) {
            // A console of the test's own (under CTest it has none): the event
            // goes to every process on the console.
            if (!AllocConsole()) {
                FreeConsole();
                QVERIFY(AllocConsole());
            }
            QVERIFY(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
        });
        QTest::newRow("session end") << RaiseEvent(
            [](HWND window) { SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF); });
    }

    void event_closesWindowAndDeletesWorkingFile()
    {
        QFETCH(RaiseEvent, raise);
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window.form()));
        QVERIFY(QFileInfo::exists(shown.window.workingPath()));
        raise(reinterpret_cast<HWND>(shown.window.form().winId()));
        QTRY_VERIFY(TerminationSignalReceived());
        QTRY_VERIFY(!shown.window.form().isVisible());
        QVERIFY(!QFileInfo::exists(shown.window.workingPath()));
        // The console's host holds the test's output open while a process is on it.
        FreeConsole();
    }

    // Another program refused to end: the session goes on, and so does the run.
    void sessionEndCancelled_leavesWindowAndWorkingFile()
    {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window.form()));
        SendMessageW(reinterpret_cast<HWND>(shown.window.form().winId()), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        QCoreApplication::processEvents();
        QVERIFY(shown.window.form().isVisible());
        QVERIFY(QFileInfo::exists(shown.window.workingPath()));
    }
};

ORVESSA_WINDOW_TEST_MAIN(TerminationEventsTest)
#include "TerminationEventsTest.moc"
