// The program's entry: the application object, the application title, the
// main window and the message loop, and the end of the run in its order.

#include "MessageBox.h"
#include "orvessa/app/Application.h"
#include "orvessa/app/OwnTitleBar.h"
#include "orvessa/app/ScreenScale.h"
#include "orvessa/app/StartupTrace.h"
#include "orvessa/app/Unit1.h"
#include "orvessa/process/DescriptorLimit.h"
#include "orvessa/process/RunningCopy.h"
#include "orvessa/process/TerminationSignals.h"
#include "orvessa_settings.h"

#include <csignal>

#ifdef _WIN32
#include <ole2.h>
#endif

using namespace orvessa::app;
using namespace orvessa::process;

int main(int, char *argv[])
{
    // The program reads no command line: Qt is handed the program's name only.
    StartupMark("main");
    if (!EnsureOpenFileLimit())
        return 1;
#ifndef _WIN32
    // Past a file-size limit the working file's write then fails with EFBIG,
    // and start-up takes its failure path and removes the part written,
    // where the signal would end the program and leave that part behind.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Before Qt starts: its X11 platform takes the startup id away.
    KeepLaunchToken();
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
#ifdef _WIN32
    // For the whole run, on the one thread that runs it.
    OleInitialize(nullptr);
#endif
    int result = 0;
    {
        const auto application = StartApplicationFitting(qtArgc, qtArgv, TForm1::ClientSize);
        // Before the first window, the message of start-up's too.
        UseOwnTitleBar();
        Application::setTitle(QStringLiteral("Orvessa"));
        // Docks and task switchers find the installed desktop entry, its name
        // and icon, by this id.
        Application::setDesktopFileName(QString::fromLatin1(orvessa::settings::ApplicationId));
        StartupMark("Qt started");
        // A signal closes what is open: the message boxes first, then the
        // window; the handler that showed a box goes no further.
        const TerminationSignals termination([] {
            EndMessages();
            if (Form1 && Form1->isVisible())
                Form1->close();
        });
        CreateForm1();
        if (TerminationSignalReceived())
            Form1->close(); // never shown, but closed as 退出 closes it
        else if (!Form1->anotherCopyRuns()) {
            TraceUntilFirstPaint(*Form1);
            Form1->show();
            StartupMark("window shown");
            result = Application::exec();
        }

        delete Form1;
        Form1 = nullptr;
#ifdef _WIN32
        OleUninitialize();
#endif
        ProductTitle.clear();
    }
    return result;
}
