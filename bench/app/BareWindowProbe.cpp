// The baseline: a window with the same widgets as the program's, made from
// the same definition, with no data, no skin and no working file, closed as
// soon as it is first painted.

#include "FirstPaint.h"
#include "WindowFont.h"
#include "ui_Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFont(WindowFont());
    Ui::TForm1 form;
    form.setupUi(&window);
    CloseAfterFirstPaint closer(window);
    window.show();
    return QApplication::exec();
}
