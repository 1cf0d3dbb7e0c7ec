#pragma once
// Writes a picture in the format its file name asks for: ".jpg" as JPEG
// (quality 90), ".gif" as GIF through our own encoder.

#include <QImage>
#include <QString>

namespace orvessa::pictures {

// Throws std::runtime_error for another extension or a file that cannot be written.
void SavePicture(const QImage &picture, const QString &path);

// Where the picture at twice the size goes, in the same format: "LI4@2x.jpg"
// beside "LI4.jpg".
QString TwiceSizePath(const QString &path);

} // namespace orvessa::pictures
