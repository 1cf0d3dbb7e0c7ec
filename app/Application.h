#pragma once
// The application object. An exception that escapes an event handler ends up
// here, where Qt dispatches events, and is shown in the default error box with
// its own text; the program goes on.

#include <QApplication>

class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
