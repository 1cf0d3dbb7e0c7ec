#include "MessageBox.h"

#include "orvessa/app/Application.h"
#include "orvessa/app/Unit1.h"

#include <QApplication>
#include <QMessageBox>

namespace orvessa::app {

namespace {
MessageSink &Sink()
{
    static MessageSink sink;
    return sink;
}

bool &Ended()
{
    static bool ended = false;
    return ended;
}

// Waits for the user to close `box`; throws RunEnded where the end of the
// run closed it or came before it.
void Show(QMessageBox &box)
{
    if (!Ended())
        box.exec();
    if (Ended())
        throw RunEnded();
}

// While the window is up a message is its child: the desktop keeps it above
// the window, centred over it, and the window takes no input until it is
// answered (without a parent, a click on the window raised it over the box
// that held the input). Before the window shows the box has no parent and is
// centred on the screen. The button pressed.
int Ask(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    QWidget *owner = Form1 && Form1->isVisible() ? Form1 : nullptr;
    QMessageBox box(icon, Application::title(), text, buttons, owner);
    // QMessageBox's own setWindowModality makes a window-modal box a sheet,
    // which only macOS draws as one: Qt's Wayland platform gives a sheet no
    // title bar. The box stays a dialog, modal to the window.
    if (owner)
        box.QWidget::setWindowModality(Qt::WindowModal);
    box.setDefaultButton(QMessageBox::Ok);
    Show(box);
    return box.result();
}
} // namespace

void ShowMessage(const QString &text, MessageKind kind)
{
    if (Sink()) {
        Sink()(text, kind);
        return;
    }
    Ask(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, text, QMessageBox::Ok);
}

bool AskToConfirm(const QString &question)
{
    if (Sink())
        return Sink()(question, MessageKind::Question);
    return Ask(QMessageBox::Question, question, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void EndMessages()
{
    Ended() = true;
    // A box waits in an event loop of its own, boxes opened over it in
    // theirs: each closes, the topmost first.
    while (QWidget *box = QApplication::activeModalWidget())
        box->close();
}

void SetMessageSink(MessageSink sink)
{
    Sink() = std::move(sink);
}

} // namespace orvessa::app
