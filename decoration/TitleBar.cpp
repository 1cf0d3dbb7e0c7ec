#include "TitleBar.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

namespace orvessa::decoration {

namespace {

// In the window's own pixels, at 100 %: the skin's frame width, and a bar
// that holds the window's 13-pixel font and a 16-pixel icon.
constexpr qreal Border = 2;
constexpr qreal BarHeight = 22;
constexpr qreal IconSize = 16;
constexpr qreal CloseWidth = 20;
constexpr qreal CloseHeight = 16;
constexpr qreal Gap = 4;

QWidget *WidgetOf(const QWindow *window)
{
    if (!window || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

// The program's window the bar frames, or the one a message belongs to: its
// font and palette are the skin's.
const QWidget *SkinnedWidget(QWindow *window)
{
    while (window && window->transientParent())
        window = window->transientParent();
    return WidgetOf(window);
}

} // namespace

qreal TitleBar::scale() const
{
    const QWindow *own = window();
    return own && own->handle() ? own->devicePixelRatio() / own->handle()->devicePixelRatio() : 1;
}

QMargins TitleBar::margins(MarginsType type) const
{
    if (type == ShadowsOnly)
        return {};
    const qreal factor = scale();
    const int border = qRound(Border * factor);
    return {border, qRound((Border + BarHeight) * factor), border, border};
}

// In the surface's coordinates, the frame included, as Qt hands the pointer
// over; the window lies inside the margins.
QRectF TitleBar::closeBox() const
{
    const qreal factor = scale();
    const QMargins frame = margins();
    const qreal right = frame.left() + window()->handle()->geometry().width();
    const qreal top = frame.top() - (BarHeight + CloseHeight) / 2 * factor;
    return {right - (Gap + CloseWidth) * factor, top, CloseWidth * factor, CloseHeight * factor};
}

QRectF TitleBar::iconBox() const
{
    const qreal factor = scale();
    const QMargins frame = margins();
    return {frame.left() + Gap * factor, frame.top() - (BarHeight + IconSize) / 2 * factor, IconSize * factor,
            IconSize * factor};
}

bool TitleBar::onTitleBar(const QPointF &local) const
{
    return local.y() < margins().top();
}

void TitleBar::redrawOnChanges()
{
    if (watching_)
        return;
    watching_ = true;
    // Qt marks the bar for drawing when the window gains or loses the focus
    // or its title changes, but draws it only with the window's next
    // picture: the window draws one at once.
    const auto redraw = [this] {
        update();
        if (QWidget *widget = WidgetOf(window()))
            widget->update();
    };
    connect(window(), &QWindow::activeChanged, this, redraw);
    connect(window(), &QWindow::windowTitleChanged, this, redraw);
}

void TitleBar::paint(QPaintDevice *device)
{
    redrawOnChanges();
    const QWidget *skinned = SkinnedWidget(window());
    const QPalette palette = skinned ? skinned->palette() : QGuiApplication::palette();
    QFont font = skinned ? skinned->font() : QGuiApplication::font();
    const qreal factor = scale();
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    else
        font.setPointSizeF(font.pointSizeF() * factor);

    const qreal ratio = device->devicePixelRatioF();
    const QRectF surface(0, 0, device->width() / ratio, device->height() / ratio);
    const bool active = window()->isActive();
    QPainter painter(device);
    painter.fillRect(surface, active ? palette.color(QPalette::Highlight)
                                     : palette.color(QPalette::Disabled, QPalette::WindowText));

    const QIcon icon = window()->icon();
    if (!icon.isNull())
        icon.paint(&painter, iconBox().toRect());
    const QRectF close = closeBox();
    const qreal titleLeft = icon.isNull() ? iconBox().left() : iconBox().right() + Gap * factor;
    const QRectF title(titleLeft, Border * factor, close.left() - Gap * factor - titleLeft, BarHeight * factor);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(window()->title(), Qt::ElideRight, qFloor(title.width())));

    // The close box as the skin draws a button: its ground, its line, a cross.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::Dark), factor));
    painter.setBrush(palette.color(QPalette::Button));
    const qreal half = factor / 2;
    painter.drawRect(close.adjusted(half, half, -half, -half));
    const qreal arm = 4 * factor;
    const QPointF centre = close.center();
    painter.setPen(QPen(palette.color(QPalette::ButtonText), 1.5 * factor, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

bool TitleBar::handleMouse(QtWaylandClient::QWaylandInputDevice *input, const QPointF &local, const QPointF &,
                           Qt::MouseButtons buttons, Qt::KeyboardModifiers)
{
    const QMargins frame = margins();
    const QRect inside = QRect(QPoint(frame.left(), frame.top()), window()->handle()->geometry().size());
    if (inside.contains(local.toPoint())) {
        closePressed_ = false;
        setMouseButtons(buttons);
        return false;
    }
    if (closeBox().contains(local)) {
        if (isLeftClicked(buttons))
            closePressed_ = true;
        else if (isLeftReleased(buttons) && closePressed_)
            window()->close();
    } else if (isRightClicked(buttons) || (isLeftClicked(buttons) && iconBox().contains(local))) {
        showWindowMenu(input);
    } else if (onTitleBar(local)) {
        startMove(input, buttons);
    }
    if (!(buttons & Qt::LeftButton))
        closePressed_ = false;
    setMouseButtons(buttons);
    return true;
}

bool TitleBar::handleTouch(QtWaylandClient::QWaylandInputDevice *input, const QPointF &local, const QPointF &,
                           QEventPoint::State state, Qt::KeyboardModifiers)
{
    if (state != QEventPoint::Pressed || !onTitleBar(local))
        return false;
    if (closeBox().contains(local))
        window()->close();
    else
        startMove(input, Qt::LeftButton);
    return true;
}

} // namespace orvessa::decoration
