#include "CtrlTabFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace orvessa::app {

namespace {

class CtrlTabFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool forward = key->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier;
        const bool backward = (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab)
                              && modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
        if (!forward && !backward)
            return false;
        // The window moves the focus along its tab order on a plain Tab.
        QKeyEvent plain(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QApplication::sendEvent(static_cast<QWidget *>(watched)->window(), &plain);
        return true;
    }
};

} // namespace

void LetCtrlTabLeave(QWidget *control)
{
    control->installEventFilter(new CtrlTabFilter(control));
}

} // namespace orvessa::app
