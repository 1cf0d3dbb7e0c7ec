#pragma once
// Every message of the program goes through here: a modal box with one OK
// button, captioned with the application title.

#include <QString>
#include <functional>

namespace orvessa::app {

enum class MessageKind { Information, Error };

void ShowMessage(const QString &text, MessageKind kind = MessageKind::Information);

// While a sink is set, messages go to it instead of a box that waits for a
// person; tests read them there. An empty sink restores the boxes.
using MessageSink = std::function<void(const QString &text, MessageKind kind)>;
void SetMessageSink(MessageSink sink);

} // namespace orvessa::app
