#include "InstalledFolder.h"

#include <QFileInfo>

namespace orvessa::app {

QString FolderBesideOrInstalled(const QString &programFolder, const QString &beside, const QString &installed)
{
    const QString besideFolder = programFolder + u'/' + beside + u'/';
    if (QFileInfo(besideFolder).isDir())
        return besideFolder;
    // Resolved by the file system, not here, so that a prefix reached through
    // a symbolic link still finds its own files.
    return programFolder + QStringLiteral("/../") + installed + u'/';
}

} // namespace orvessa::app
