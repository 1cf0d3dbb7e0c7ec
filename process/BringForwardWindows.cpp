#include "BringForward.h"

#include <windows.h>

namespace orvessa::process {

// Windows has no launch token: the later start lets this process take the
// foreground (AllowSetForegroundWindow) before it asks. Qt's own raise and
// activation leave a minimised window minimised and, at best, flash its task
// bar button.
void BringForward(QWidget &window, const QByteArray &)
{
    const auto handle = reinterpret_cast<HWND>(window.winId());
    ShowWindow(handle, IsIconic(handle) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle);
}

} // namespace orvessa::process
