#include "orvessa/app/OwnTitleBar.h"

#include "InstalledFolder.h"

#include <QGuiApplication>

namespace orvessa::app {

QString PluginFolder(const QString &programFolder)
{
    return FolderBesideOrInstalled(programFolder, QStringLiteral("plugins"), QStringLiteral("lib/orvessa/plugins"));
}

bool OwnTitleBarFits(const QString &platform, const char *runningQt, const char *pluginQt)
{
    // Qt's private interface changes between releases without notice: on any
    // other release than the plugin's, Qt's own title bar is the safe one.
    return platform.startsWith(QLatin1String("wayland")) && qstrcmp(runningQt, pluginQt) == 0;
}

void UseOwnTitleBar()
{
#ifdef ORVESSA_TITLE_BAR_QT
    if (!OwnTitleBarFits(QGuiApplication::platformName(), qVersion(), ORVESSA_TITLE_BAR_QT))
        return;
    // Qt looks in the first folder first and takes the first title bar it
    // finds there.
    QCoreApplication::addLibraryPath(PluginFolder(QCoreApplication::applicationDirPath()));
#endif
}

} // namespace orvessa::app
