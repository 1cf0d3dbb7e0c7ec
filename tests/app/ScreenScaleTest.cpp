// The scale the window runs at on a given screen, and where it opens.

#include "orvessa/app/ScreenScale.h"

#include <gtest/gtest.h>

using namespace orvessa::app;

namespace {

// The window with the frame allowance, in pixels at 100 %.
const QSize Window = QSize(665, 656).grownBy(FrameAllowance);

struct FitCase {
    const char *what;
    qreal screenFactor;
    QSize available; // device pixels
    qreal expected;
};

TEST(ScreenScale, fittingScale_largestCommonScaleThatFits)
{
    const FitCase cases[] = {
        {"96 DPI stays at 100 %", 1.0, {1920, 1200}, 1.0},
        {"200 % fits a 4K screen", 2.0, {3840, 2160}, 2.0},
        {"200 % on 1920x1200 falls to 150 %", 2.0, {1920, 1200}, 1.5},
        {"175 % fits 1920x1280 with its frame", 1.75, {1920, 1280}, 1.75},
        {"150 % on 1366x768 falls to 100 %", 1.5, {1366, 768}, 1.0},
        {"a factor between the steps steps down from itself", 1.6, {1920, 1100}, 1.6 - 0.25},
        {"nothing fits: 100 %", 2.0, {640, 480}, 1.0},
        {"below 100 % stands", 0.75, {640, 480}, 0.75},
        {"exactly fitting counts as fitting", 2.0, {Window.width() * 2, Window.height() * 2}, 2.0},
        {"one pixel short does not", 2.0, {Window.width() * 2, Window.height() * 2 - 1}, 1.75},
    };
    for (const FitCase &c : cases)
        EXPECT_DOUBLE_EQ(FittingScale(c.screenFactor, Window, c.available), c.expected) << c.what;
}

TEST(ScreenScale, centredFramePosition_centredAcross_titleBarOnTheScreen)
{
    const QSize client(665, 656);
    const QSize frame = client.grownBy(FrameAllowance);
    // Room enough: the client centred across, the frame with its title bar centred down.
    const QPoint roomy = CentredFramePosition(client, QRect(0, 0, 1920, 1200));
    EXPECT_EQ(roomy.x(), (1920 - 665) / 2);
    EXPECT_EQ(roomy.y(), (1200 - frame.height()) / 2);
    // On a second screen, or below a panel: within the available area.
    const QPoint offset = CentredFramePosition(client, QRect(1920, 40, 1920, 1160));
    EXPECT_EQ(offset.x(), 1920 + (1920 - 665) / 2);
    EXPECT_EQ(offset.y(), 40 + (1160 - frame.height()) / 2);
    // Taller than the area: the title bar stays at its top.
    EXPECT_EQ(CentredFramePosition(client, QRect(0, 30, 800, 570)).y(), 30);
}

} // namespace
