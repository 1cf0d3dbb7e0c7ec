#pragma once
// Draws one point's picture: the view's body drawing, the point as a red dot
// (every spot of it, for a group point) and its label "合谷 LI4" joined to the
// dot by a leader line, placed where it covers the least of the body.
// Needs a QGuiApplication for its fonts.

#include "orvessa/pictures/BodyView.h"
#include "orvessa/pictures/PointTable.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <map>
#include <string_view>
#include <utility>

namespace orvessa::pictures {

// The outline of everything the view draws as body, all its shapes united.
QPainterPath BodySilhouette(const BodyView &view);

class PictureRenderer {
public:
    PictureRenderer();

    // The picture at `scale` times its size: the same drawing, label in the
    // same place, for screens scaled above 100 %.
    // Throws std::invalid_argument when the row names no known view.
    QImage render(const PointRow &row, int scale = 1);

private:
    struct DrawnView {
        QImage picture;    // the view without any point, at the scale asked
        QImage silhouette; // white where the body is, for placing labels; at 1
    };
    const DrawnView &drawnView(const BodyView &view, int scale);
    static QString caption(const BodyView &view);
    QRectF captionBox(const BodyView &view) const; // kept clear of labels

    QFont labelFont_;
    QFont captionFont_;
    std::map<std::pair<std::string_view, int>, DrawnView> drawnViews_;
};

} // namespace orvessa::pictures
