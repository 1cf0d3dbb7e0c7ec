#include "orvessa/pictures/PictureFile.h"

#include "GifWriter.h"
#include "IndexedColours.h"

#include <QSaveFile>
#include <stdexcept>

namespace orvessa::pictures {

namespace {

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw std::runtime_error(QStringLiteral("cannot write %1: %2").arg(path, why).toStdString());
}

} // namespace

QString TwiceSizePath(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    if (dot <= slash + 1)
        return path + QStringLiteral("@2x");
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

void SavePicture(const QImage &picture, const QString &path)
{
    QByteArray bytes;
    if (path.endsWith(QLatin1String(".gif"))) {
        bytes = EncodeGif(ToIndexedColours(picture));
    } else if (path.endsWith(QLatin1String(".jpg"))) {
        // The file is replaced only once it is whole, so a stopped build leaves no half picture.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "JPEG", 90) || !file.commit())
            fail(path, file.errorString());
        return;
    } else {
        fail(path, QStringLiteral("the name ends neither in .jpg nor in .gif"));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(path, file.errorString());
}

} // namespace orvessa::pictures
