#pragma once
// The entries' pictures and the banner on a scaled screen: drawn from a
// twice-size file where one lies beside the picture, so that they stay sharp.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace orvessa::app {

// The file to show `path` from at `scale`: above 100 % its twice-size
// sibling ("LI4@2x.jpg" beside "LI4.jpg") when there is one, else `path`.
QString PictureFileForScale(const QString &path, qreal scale);

// The picture at `path` for a place of `logicalSize` at `scale`: the file
// itself at 100 %, its twice-size sibling at 200 %, and between them that
// sibling resampled to the place's device pixels, so that it is drawn sharp
// and unscaled.
QPixmap PixmapForScale(const QString &path, QSize logicalSize, qreal scale);

} // namespace orvessa::app
