#pragma once

#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>

namespace orvessa::decoration {

// The title bar and frame of a window of the program, drawn in the look of
// its main window: the icon and title, the close box, a thin frame. A press
// on the bar moves the window, the right button (or the icon) opens the
// compositor's window menu. No minimise or maximise box, and a double click
// does nothing: the window has a fixed size and the system menu and close box
// only. The frame lies outside the window, which keeps its size.
class TitleBar : public QtWaylandClient::QWaylandAbstractDecoration {
public:
    QMargins margins(MarginsType type = Full) const override;
    bool handleMouse(QtWaylandClient::QWaylandInputDevice *input, const QPointF &local, const QPointF &global,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    bool handleTouch(QtWaylandClient::QWaylandInputDevice *input, const QPointF &local, const QPointF &global,
                     QEventPoint::State state, Qt::KeyboardModifiers modifiers) override;

protected:
    void paint(QPaintDevice *device) override;

private:
    // Qt's own scale factor on top of the compositor's (QT_SCALE_FACTOR):
    // the bar grows with the window it frames.
    qreal scale() const;
    QRectF closeBox() const;
    QRectF iconBox() const;
    bool onTitleBar(const QPointF &local) const;
    void redrawOnChanges();

    bool closePressed_ = false;
    bool watching_ = false;
};

} // namespace orvessa::decoration
