#pragma once
// The drawings the pictures are made on: one region of the body seen from one
// side, as vector shapes in the picture's own pixels (PictureWidth x
// PictureHeight). points.tsv places every point in one of them by its id.

#include <QString>
#include <string_view>
#include <vector>

namespace orvessa::pictures {

constexpr int PictureWidth = 460;
constexpr int PictureHeight = 280;

struct Stroke {
    enum Kind {
        Body,   // closed smooth outline through the points; part of the silhouette
        Limb,   // centre line with a width at each point (z); part of the silhouette
        Shade,  // closed smooth area in a darker tone (hair, nails), inside the silhouette
        Patch,  // closed smooth area in skin tone with an outline, drawn over what lies below (ear, tongue)
        Line,   // open smooth landmark line (crease, border of a muscle or bone)
        Dashed, // open smooth reference line (the midline)
        Ellipse // outline only: centre (x, y), radii (z, w) in the first point
    };
    struct Point {
        double x, y, z = 0, w = 0;
    };
    Kind kind;
    std::vector<Point> points;
};

// A bone or skin mark that points are measured from, under the name the
// tests use: one place ("medial_malleolus_tip") or a line through several
// ("rib4"), in the same pixels as the strokes that draw it.
struct Landmark {
    std::string_view name;
    std::vector<Stroke::Point> points;
};

struct BodyView {
    std::string_view id;
    std::string_view caption; // UTF-8, e.g. "手背"
    std::vector<Stroke> strokes;
    std::vector<Landmark> landmarks = {};

    // nullptr when the view has no landmark of this name.
    const Landmark *landmark(std::string_view name) const;
};

// nullptr when no view has this id.
const BodyView *FindBodyView(std::string_view id);

const std::vector<BodyView> &AllBodyViews();

} // namespace orvessa::pictures
