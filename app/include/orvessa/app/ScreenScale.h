#pragma once
// The window on a scaled screen. Qt scales the whole window as one by the
// screen's factor, wherever the desktop sets it (Xft.dpi, QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS, a Wayland output's scale), as Windows scales a
// program laid out in fixed pixels. Where the window so scaled would not fit
// the screen, the program runs at the largest smaller factor that fits.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

namespace orvessa::app {

class Application;

// Room kept around the client area for the window manager's frame, in pixels
// at 100 %: a title bar above, thin borders elsewhere. Desktops scale their
// frames with the screen.
inline constexpr QMargins FrameAllowance{4, 32, 4, 4};

// The factor to run at: `screenFactor` when the window of `windowSize`
// (pixels at 100 %, frame included) scaled by it fits `available` (device
// pixels); otherwise the largest of screenFactor - 0.25, - 0.5, ... above 1
// that fits, else 1. A factor of 1 or less stands as it is.
qreal FittingScale(qreal screenFactor, QSize windowSize, QSize available);

// The application object at the factor at which a window of `clientSize`
// fits the primary screen's available area. Qt takes its factors once, as the
// application object starts: when the screen's own factor is too large, a
// second object starts at the fitting one.
std::unique_ptr<Application> StartApplicationFitting(int &argc, char **argv, QSize clientSize);

// Where a window of `clientSize` goes so that it is centred on `available`,
// frame allowance included, and its title bar lies on it.
QPoint CentredFramePosition(QSize clientSize, const QRect &available);

} // namespace orvessa::app
