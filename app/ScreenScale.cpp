/*
 * Starts the application at a scale where the window fits the screen, stepping down from the
 * screen's own factor. The screen can be measured only once an application exists, so one is
 * started first and, if its scale is too large, replaced by a second under a changed
 * QT_SCALE_FACTOR. The variable is then put back.
 */
#include "orvessa/app/ScreenScale.h"

#include "orvessa/app/Application.h"

#include <QScreen>

#include <cmath>

namespace orvessa::app {

namespace {

// Steps between the common scales: 100, 125, 150, 175, 200 %.
constexpr qreal ScaleStep = 0.25;

bool Fits(QSize windowSize, qreal factor, QSize available)
{
    return std::ceil(windowSize.width() * factor) <= available.width()
           && std::ceil(windowSize.height() * factor) <= available.height();
}

void RestoreEnvironment(const char *name, const QByteArray &value, bool wasSet)
{
    if (wasSet)
        qputenv(name, value);
    else
        qunsetenv(name);
}

} // namespace

// A 1000x700 window in 1300x900 at 1.5 needs 1500 across, at 1.25 needs 1250x875, so 1.25 is
// returned. The final fallback is not tested for fit.
qreal FittingScale(qreal screenFactor, QSize windowSize, QSize available)
{
    for (qreal factor = screenFactor; factor > 1 + 1e-9; factor -= ScaleStep) {
        if (Fits(windowSize, factor, available))
            return factor;
    }
    return std::min<qreal>(screenFactor, 1);
}

std::unique_ptr<Application> StartApplicationFitting(int &argc, char **argv, QSize clientSize)
{
    auto application = std::make_unique<Application>(argc, argv);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return application;
    const qreal screenFactor = screen->devicePixelRatio();
    // Qt gives the geometry in logical pixels; Fits compares device pixels.
    const QSize available = (QSizeF(screen->availableGeometry().size()) * screenFactor).toSize();
    const qreal fitting = FittingScale(screenFactor, clientSize.grownBy(FrameAllowance), available);
    if (std::abs(fitting - screenFactor) < 1e-9)
        return application;

    // Qt's global factor multiplies the screen's own: the user's, if any, is
    // kept in the product.
    const char *const name = "QT_SCALE_FACTOR";
    const bool wasSet = qEnvironmentVariableIsSet(name);
    const QByteArray userFactor = qgetenv(name);
    bool valid = false;
    qreal global = userFactor.toDouble(&valid);
    if (!valid || global <= 0)
        global = 1;
    // Qt allows one application at a time and reads the variable as it starts.
    application.reset();
    // With no user factor, 1.5 fitted to 1.25 gives 0.8333.
    qputenv(name, QByteArray::number(global * fitting / screenFactor, 'g', 12));
    application = std::make_unique<Application>(argc, argv);
    // Programs started from the window (the web browser) get the desktop's own.
    RestoreEnvironment(name, userFactor, wasSet);
    return application;
}

QPoint CentredFramePosition(QSize clientSize, const QRect &available)
{
    const QSize frame = clientSize.grownBy(FrameAllowance);
    const int x = available.x() + (available.width() - clientSize.width()) / 2;
    const int y = available.y() + (available.height() - frame.height()) / 2;
    // A frame taller than the area keeps its top edge visible.
    return {x, std::max(y, available.y())};
}

} // namespace orvessa::app
