#include "MessageBox.h"

#include "orvessa/app/Application.h"

#include <QMessageBox>

namespace orvessa::app {

namespace {
MessageSink &Sink()
{
    static MessageSink sink;
    return sink;
}
} // namespace

void ShowMessage(const QString &text, MessageKind kind)
{
    if (Sink()) {
        Sink()(text, kind);
        return;
    }
    // No parent: the box is centred on the screen, also before the window shows.
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, Application::title(),
                    text, QMessageBox::Ok);
    box.exec();
}

void SetMessageSink(MessageSink sink)
{
    Sink() = std::move(sink);
}

} // namespace orvessa::app
