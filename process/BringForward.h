#pragma once
// The running window brought forward at a later start's request: restored
// if minimised, raised and made the active window. Desktops let a program
// take the focus only for the user's own doing, which the later start
// stands for: it hands on its launcher's token, or, on Windows, its own
// right to the foreground.

#include <QByteArray>
#include <QWidget>

namespace orvessa::process {

// `launchToken` (possibly empty) is the later start's: on Wayland an
// activation token (xdg_activation_v1), on X11 a startup id, whose launch
// feedback ends here and whose time stamp, where it carries one, the
// activation goes with.
void BringForward(QWidget &window, const QByteArray &launchToken);

} // namespace orvessa::process
