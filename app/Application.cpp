#include "Application.h"

#include "MessageBox.h"

#include <exception>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException();
    }
    return false;
}

void ShowException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        ShowMessage(QString::fromUtf8(error.what()), MessageKind::Error);
    } catch (...) {
        ShowMessage(QStringLiteral("未知错误"), MessageKind::Error);
    }
}
