// The baseline a user's start-up is set against: the program's window as Qt
// alone makes it, from the program's window definition with Qt's classes in
// place of the program's own: the banner compiled in, the window font set,
// the fixed size the definition gives, shown and kept open until it is ended.

#include "ui_Unit1.h"

#include <QApplication>
#include <QFont>
#include <QStringList>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei"),
                                QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")});
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);

    QWidget window;
    window.setFont(font);
    Ui::TForm1 form;
    form.setupUi(&window);
    window.show();
    return QApplication::exec();
}
