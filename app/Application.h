#pragma once
// The application object and the default error box. An exception that an
// event handler lets escape is shown in a modal box with its own text, and
// the program goes on.

#include <QApplication>

class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    // The last resort, where Qt dispatches events.
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the exception being handled (call it inside a catch block) in the
// default error box.
void ShowException();

// A handler bound to an event: whatever it lets escape is shown in the
// default error box right there, so that no exception unwinds through Qt's
// own code (built without exception support, it would leak on the way).
template <class Window>
auto Handler(Window *window, void (Window::*handler)())
{
    return [window, handler] {
        try {
            (window->*handler)();
        } catch (...) {
            ShowException();
        }
    };
}
