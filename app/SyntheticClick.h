#pragma once
// A click of the left button sent to a widget, as the mouse gives it: press,
// then release at the same point. What a screen reader's action on a control
// that only knows clicks does.

#include <QPoint>

class QWidget;

namespace orvessa::app {

void ClickAt(QWidget *widget, QPoint position);

} // namespace orvessa::app
