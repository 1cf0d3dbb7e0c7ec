// Where the program's own title bar is taken, and where Qt finds it.

#include "orvessa/app/OwnTitleBar.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvessa::app;

TEST(OwnTitleBarFits, onQtsWaylandPlatformAndTheReleaseBuiltFor_only)
{
    struct Case {
        const char *platform;
        const char *running;
        bool fits;
    };
    const Case cases[] = {
        {"wayland", "6.4.2", true},    {"wayland-egl", "6.4.2", true},
        {"wayland", "6.4.3", false}, // a bug-fix release may change private classes
        {"wayland", "6.5.2", false},   {"wayland", "6.4.20", false},
        {"wayland", "6.4", false},     {"xcb", "6.4.2", false}, // the window manager draws the title bar
        {"offscreen", "6.4.2", false}, {"", "6.4.2", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OwnTitleBarFits(QString::fromLatin1(c.platform), c.running, "6.4.2"), c.fits)
            << c.platform << " on Qt " << c.running;
}

TEST(PluginFolder, besideTheProgramFirst_thenTheInstalledLib)
{
    for (const bool beside : {true, false}) {
        SCOPED_TRACE(beside ? "plugins/ beside" : "installed");
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        QDir root(prefix.path());
        ASSERT_TRUE(root.mkpath("bin"));
        ASSERT_TRUE(root.mkpath("lib/orvessa/plugins/wayland-decoration-client"));
        if (beside) {
            ASSERT_TRUE(root.mkpath("bin/plugins"));
        }
        EXPECT_EQ(PluginFolder(root.filePath("bin")),
                  root.filePath(beside ? "bin/plugins/" : "bin/../lib/orvessa/plugins/"));
    }
}
