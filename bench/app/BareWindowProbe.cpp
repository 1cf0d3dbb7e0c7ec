// The baseline: a window with the same widgets as the program's, made from
// the same definition, with no data, no skin and no working file. It stays
// open until it is closed, as the program does.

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
    window.show();
    return QApplication::exec();
}
