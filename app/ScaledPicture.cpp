#include "ScaledPicture.h"

#include <QFileInfo>
#include <QImage>

namespace orvessa::app {

QString PictureFileForScale(const QString &path, qreal scale)
{
    if (scale <= 1)
        return path;
    // The mark goes before the last dot of the file's name, as the picture
    // generator writes it.
    const qsizetype dot = path.lastIndexOf(u'.');
    const bool named = dot > path.lastIndexOf(u'/') + 1;
    const QString twice = named ? path.left(dot) + QStringLiteral("@2x") + path.mid(dot) : path + QStringLiteral("@2x");
    return QFileInfo(twice).isFile() ? twice : path;
}

QPixmap PixmapForScale(const QString &path, QSize logicalSize, qreal scale)
{
    QImage image(PictureFileForScale(path, scale));
    const QSize device = (QSizeF(logicalSize) * scale).toSize();
    if (image.size() != device && scale > 1)
        image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(image.size() == device ? scale : 1);
    return QPixmap::fromImage(std::move(image));
}

} // namespace orvessa::app
