// The baseline: a window with the same widgets as the program's, made from
// the same definition, with no data, no skin and no working file. It stays
// open until it is closed, as the program does.

#include "WindowFont.h"
#include "orvessa/app/StartupTrace.h"
#include "ui_Unit1.h"

#include <QApplication>

using namespace orvessa::app;

int main(int argc, char *argv[])
{
    StartupMark("main");
    QApplication application(argc, argv);
    StartupMark("Qt started");
    QWidget window;
    window.setFont(WindowFont());
    StartupMark("window font set");
    Ui::TForm1 form;
    form.setupUi(&window);
    StartupMark("widgets built, banner decoded");
    TraceUntilFirstPaint(window);
    window.show();
    StartupMark("window shown");
    return QApplication::exec();
}
