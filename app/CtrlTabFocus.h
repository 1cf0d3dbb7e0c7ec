#pragma once

class QWidget;

namespace orvessa::app {

// Ctrl+Tab and Ctrl+Shift+Tab move the keyboard focus on from a control that
// takes Tab for itself (the entry list moves between cells, a memo may hold
// tabs), as Tab and Shift+Tab do elsewhere in the window.

void LetCtrlTabLeave(QWidget *control);

} // namespace orvessa::app
