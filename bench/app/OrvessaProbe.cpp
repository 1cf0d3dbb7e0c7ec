// The program as its entry starts it, with the embedded edition, closed as
// soon as its window is first painted. Exits with 1 when start-up showed a
// message (a box here would wait for ever).

#include "Application.h"
#include "FirstPaint.h"
#include "MessageBox.h"
#include "Unit1.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    int result = 0;
    {
        Application application(argc, argv);
        Application::setTitle(QStringLiteral("Orvessa"));
        bool messageShown = false;
        SetMessageSink([&messageShown](const QString &text, MessageKind) {
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
            messageShown = true;
        });
        CreateForm1();
        CloseAfterFirstPaint closer(*Form1);
        Form1->show();
        result = Application::exec();
        delete Form1;
        Form1 = nullptr;
        ProductTitle.clear();
        if (messageShown)
            result = 1;
    }
    return result;
}
