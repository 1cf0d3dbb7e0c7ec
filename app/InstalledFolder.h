#pragma once

#include <QString>

namespace orvessa::app {

// The folder `beside` in `programFolder` when it is there (the build tree, or
// a copy run from one folder), otherwise `installed`, seen from the program's
// folder (bin/ of the prefix it was installed into). Ends with a slash.
QString FolderBesideOrInstalled(const QString &programFolder, const QString &beside, const QString &installed);

} // namespace orvessa::app
