#pragma once
// GIF holds at most 256 colours. Our drawings have a few flat colours plus the
// blends of their smooth edges, so the most frequent colours make the palette
// and every rarer blend takes its nearest palette colour (no dithering, which
// would speckle the flat fills).

#include <QImage>

namespace orvessa::pictures {

// An indexed copy (QImage::Format_Indexed8) of an opaque picture; the same
// picture always gives the same palette and indices.
QImage ToIndexedColours(const QImage &picture);

} // namespace orvessa::pictures
