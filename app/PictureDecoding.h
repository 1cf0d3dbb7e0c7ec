#pragma once
// Reading and decoding the entries' pictures within fixed bounds: a file
// past them, or a picture that would decode to more pixels than they allow,
// counts as no picture at all, so that no file under an entry's picture name
// can hold the window's thread or its memory.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace orvessa::app {

struct PictureFrame {
    QImage image;
    int delayMs = 0; // how long it shows before the next; 0 for a still picture
};

struct DecodedPicture {
    std::vector<PictureFrame> frames; // one for a still picture
    int loopCount = -1;               // as QImageReader gives it: -1 for ever
};

// The bytes of the regular file at `path`; nullopt for anything else, for a
// file larger than any picture of an edition, or one that cannot be read.
std::optional<QByteArray> ReadPictureFile(const QString &path);

// Every frame of a JPEG, GIF or PNG picture, decoded once; nullopt for any
// other format, a damaged picture, or one over the bounds.
std::optional<DecodedPicture> DecodePicture(const QByteArray &bytes);

} // namespace orvessa::app
