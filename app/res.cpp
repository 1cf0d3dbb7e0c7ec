#include "res.h"

#include "orvessa/process/WorkingFile.h"

#include <QDir>
#include <QFile>
#include <QResource>

#include <stdexcept>

#ifdef _WIN32
#include "orvessa/process/WindowsResource.h"
#endif

using namespace orvessa::process;

namespace {

// The entry of `folder` whose name equals `name` ignoring case, or empty.
QString FindIgnoringCase(const QString &folder, const QString &name)
{
    const QStringList entries = QDir(folder + u'/').entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    }
    return {};
}

[[noreturn]] void ThrowMissing(const QString &name, const QString &type)
{
    throw std::runtime_error("no resource " + name.toStdString() + " of type " + type.toStdString());
}

} // namespace

void ExtractResourceToFile(const QString &name, const QString &type, const QString &path, WorkingFile &target)
{
#ifdef _WIN32
    if (const auto bytes = WindowsResourceBytes(name, type)) {
        target.claim(path);
        target.write(bytes->data(), qint64(bytes->size()));
        return;
    }
#endif
    const QString folder = FindIgnoringCase(QStringLiteral(":"), type);
    const QString file = folder.isEmpty() ? QString() : FindIgnoringCase(folder, name);
    if (file.isEmpty())
        ThrowMissing(name, type);
    const QResource resource(file);
    if (!resource.isValid())
        ThrowMissing(name, type);
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        throw std::runtime_error("resource " + name.toStdString() + " is stored compressed");
    target.claim(path);
    target.write(resource.data(), resource.size());
}

void ExtractResourceToFile(const QString &name, const QString &type, const QString &path)
{
    WorkingFile target;
    ExtractResourceToFile(name, type, path, target);
}
