#pragma once
// Closes a window as soon as it has been painted for the first time, so that
// a probe's run lasts from launch to first paint plus the ordinary close.

#include <QEvent>
#include <QTimer>
#include <QWidget>

class CloseAfterFirstPaint : public QObject {
public:
    explicit CloseAfterFirstPaint(QWidget &window)
        : window_(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            // After this paint has reached the screen.
            QTimer::singleShot(0, &window_, &QWidget::close);
        }
        return false;
    }

private:
    QWidget &window_;
};
