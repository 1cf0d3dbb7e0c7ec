// A second copy of the program, started by the window tests while a first
// copy runs (or holds the working file) on the same working folder (the one
// argument). It reports the messages it would show, and then either that it
// handed over to the running copy or its count text, and closes as the user
// would.

#include "WindowHarness.h"

#include <cstdio>

using namespace orvessa::app;
using namespace orvessa::process;

int main(int argc, char **argv)
{
    KeepLaunchToken();
    Application application(argc, argv);
    Application::setTitle(QStringLiteral("Orvessa"));
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    SetMessageSink([](const QString &text, MessageKind) {
        std::printf("message: %s\n", text.toUtf8().constData());
        return true;
    });
    CreateForm1(FixtureSource(QStringLiteral("synth375"), folder));
    if (Form1->handedOver()) {
        std::printf("handed over\n");
    } else if (Form1->anotherCopyRuns()) {
        std::printf("ended: another copy runs\n");
    } else {
        const QString panel = Form1->findChild<StatusBar *>(QStringLiteral("StatusBar1"))->panelText(0);
        std::printf("panel 0: %s\n", panel.toUtf8().constData());
        Form1->close();
    }
    delete Form1;
    return 0;
}
