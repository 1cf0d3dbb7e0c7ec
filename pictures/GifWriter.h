#pragma once
// Qt reads GIF but cannot write it, and some of the edition's pictures must be
// GIF files; this is the one writer we need: a single still GIF89a image.

#include <QByteArray>
#include <QImage>

namespace orvessa::pictures {

// A GIF89a file of one image from an indexed picture (QImage::Format_Indexed8,
// at most 256 colours, every pixel's index inside its colour table). The colour
// table is written as the global table; pixels are LZW-compressed.
// Returns an empty array for any other kind of image.
QByteArray EncodeGif(const QImage &indexed);

} // namespace orvessa::pictures
