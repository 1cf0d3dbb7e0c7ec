#include "orvessa/app/OwnTitleBar.h"

#include "InstalledFolder.h"

#include <QGuiApplication>

namespace orvessa::app {

QString PluginFolder(const QString &programFolder)
{
    return FolderBesideOrInstalled(programFolder, QStringLiteral("plugins"), QStringLiteral("lib/orvessa/plugins"));
}

void UseOwnTitleBar()
{
#ifdef ORVESSA_TITLE_BAR_QT
    // Qt's private interface changes between releases without notice: on any
    // other release than the plugin's, Qt's own title bar is the safe one.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        || qstrcmp(qVersion(), ORVESSA_TITLE_BAR_QT) != 0)
        return;
    // Qt looks in the first folder first and takes the first title bar it
    // finds there.
    QCoreApplication::addLibraryPath(PluginFolder(QCoreApplication::applicationDirPath()));
#endif
}

} // namespace orvessa::app
