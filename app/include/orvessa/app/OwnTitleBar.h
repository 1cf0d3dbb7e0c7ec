#pragma once
// The window's title bar where Qt draws it itself: on Qt's Wayland platform
// under a compositor that draws none (mutter, weston), Qt's own title bar has
// a minimise and a maximise box whatever the window's flags say. The
// program's own (decoration/) offers the title, the window menu and the close
// box alone; it is built against Qt's private interface of one Qt release and
// holds for that release only.

#include <QString>

namespace orvessa::app {

// The folder of the program's Qt plugins, seen from the program's folder:
// plugins/ beside it in the build tree, ../lib/orvessa/plugins/ installed.
QString PluginFolder(const QString &programFolder);

// Whether the program's title bar is the one to take: on Qt's Wayland
// platform (`platform`, QGuiApplication's name of it) and on the Qt release
// `pluginQt` it was built for (`runningQt`, qVersion()).
bool OwnTitleBarFits(const QString &platform, const char *runningQt, const char *pluginQt);

// With the application started: on Qt's Wayland platform, and on the Qt
// release the plugin was built for, makes the program's title bar the first
// Qt finds, so that Qt takes it unless the user names another
// (QT_WAYLAND_DECORATION). Elsewhere, or on another release, Qt's own stays.
void UseOwnTitleBar();

} // namespace orvessa::app
