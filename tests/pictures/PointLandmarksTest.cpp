// The shipped points against the landmarks of the views they are drawn on,
// in the proportional cun each view is measured in: a place drawn from the
// wrong edge of a bone, or in the wrong intercostal space, shows here.

#include "orvessa/pictures/BodyView.h"
#include "orvessa/pictures/PointTable.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace orvessa::pictures {

namespace {

class PointLandmarks : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const PointRow &row : ReadPointTable(QStringLiteral(ORVESSA_POINTS_TSV)))
            rows_.emplace(row.code.toStdString(), row);
    }

    static const PointRow &row(const std::string &code)
    {
        const auto found = rows_.find(code);
        if (found == rows_.end())
            throw std::invalid_argument("no point " + code);
        return found->second;
    }

    static const BodyView &viewOf(const std::string &code)
    {
        const BodyView *view = FindBodyView(row(code).view.toStdString());
        if (!view)
            throw std::invalid_argument("no view for " + code);
        return *view;
    }

    static const Landmark &landmark(const BodyView &view, std::string_view name)
    {
        const Landmark *mark = view.landmark(name);
        if (!mark)
            throw std::invalid_argument(std::string(view.id) + " has no landmark " + std::string(name));
        return *mark;
    }

    // A landmark of the point's view, or another point drawn on the same view.
    static QPointF place(const std::string &code, std::string_view name)
    {
        const BodyView &view = viewOf(code);
        if (const Landmark *mark = view.landmark(name))
            return {mark->points[0].x, mark->points[0].y};
        const PointRow &other = row(std::string(name));
        EXPECT_EQ(other.view, row(code).view) << name << " is not on " << code << "'s view";
        return other.place;
    }

    static std::map<std::string, PointRow> rows_;
};

std::map<std::string, PointRow> PointLandmarks::rows_;

// The landmark line's height at x, straight between its points and level
// beyond its ends (a rib's end at the sternum gives the midline its level).
double HeightAt(const Landmark &line, double x)
{
    const auto &p = line.points;
    if (x <= p.front().x)
        return p.front().y;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (x <= p[i].x)
            return p[i - 1].y + (p[i].y - p[i - 1].y) * (x - p[i - 1].x) / (p[i].x - p[i - 1].x);
    return p.back().y;
}

double DistanceToLine(const Landmark &line, QPointF q)
{
    if (line.points.size() == 1)
        return std::hypot(q.x() - line.points[0].x, q.y() - line.points[0].y);
    double nearest = 1e9;
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        const QPointF a(line.points[i - 1].x, line.points[i - 1].y), b(line.points[i].x, line.points[i].y);
        const QPointF ab = b - a;
        const double t = std::clamp(QPointF::dotProduct(q - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
        const QPointF d = q - (a + ab * t);
        nearest = std::min(nearest, std::hypot(d.x(), d.y()));
    }
    return nearest;
}

// Pixels to the cun: the height between two landmarks that the standards set
// so many cun apart.
struct Scale {
    const char *from, *to;
    double cun;
};

// clang-format off
const Scale InnerLeg{"medial_condyle_lower_border", "medial_malleolus_tip", 13};
const Scale KneeToLateralMalleolus{"knee_crease", "lateral_malleolus_tip", 16};
const Scale FrontLeg{"patella_apex", "lateral_malleolus_tip", 16};
const Scale Foot{"medial_malleolus_tip", "sole_below_medial_malleolus", 3};
const Scale OuterFoot{"lateral_malleolus_tip", "sole_below_lateral_malleolus", 3};
const Scale Forehead{"glabella", "front_hairline", 3};
const Scale Thigh{"pubic_symphysis_upper_border", "patella_base_medial_end", 18};
// clang-format on

TEST_F(PointLandmarks, measured_cunAboveAndBehindTheirOrigin)
{
    // up: cun above the origin (negative: below); across: cun towards larger x
    // (behind on the side of the head, lateral on the groin). Left out where
    // the standards give no number.
    const struct {
        const char *code, *origin;
        Scale scale;
        std::optional<double> up, across;
    } cases[] = {
        // clang-format off
        {"SP6",  "medial_malleolus_tip",        InnerLeg, 3, {}},
        {"SP7",  "medial_malleolus_tip",        InnerLeg, 6, {}},
        {"KI7",  "medial_malleolus_tip",        InnerLeg, 2, {}},
        {"KI8",  "medial_malleolus_tip",        InnerLeg, 2, {}},
        {"KI8",  "KI7",                         InnerLeg, 0, -0.5},
        {"KI9",  "medial_malleolus_tip",        InnerLeg, 5, {}},
        {"LR5",  "medial_malleolus_tip",        InnerLeg, 5, {}},
        {"LR6",  "medial_malleolus_tip",        InnerLeg, 7, {}},
        {"SP8",  "SP9",                         InnerLeg, -3, {}},
        {"GB35", "lateral_malleolus_tip",       KneeToLateralMalleolus, 7, {}},
        {"GB36", "lateral_malleolus_tip",       KneeToLateralMalleolus, 7, {}},
        {"GB37", "lateral_malleolus_tip",       KneeToLateralMalleolus, 5, {}},
        {"GB38", "lateral_malleolus_tip",       KneeToLateralMalleolus, 4, {}},
        {"GB39", "lateral_malleolus_tip",       KneeToLateralMalleolus, 3, {}},
        {"BL59", "lateral_malleolus_tip",       KneeToLateralMalleolus, 3, {}},
        {"BL58", "lateral_malleolus_tip",       KneeToLateralMalleolus, 7, {}},
        {"GB32", "knee_crease",                 KneeToLateralMalleolus, 7, {}},
        {"ST34", "patella_base",                FrontLeg, 2, {}},
        {"ST33", "patella_base",                FrontLeg, 3, {}},
        {"ST32", "patella_base",                FrontLeg, 6, {}},
        {"ST36", "ST35",                        FrontLeg, -3, {}},
        {"ST37", "ST35",                        FrontLeg, -6, {}},
        {"ST38", "ST35",                        FrontLeg, -8, {}},
        {"ST39", "ST35",                        FrontLeg, -9, {}},
        {"ST40", "lateral_malleolus_tip",       FrontLeg, 8, {}},
        {"KI3",  "medial_malleolus_tip",        Foot, 0, {}},
        {"KI6",  "medial_malleolus_tip",        Foot, -1, 0},
        {"KI5",  "KI3",                         Foot, -1, 0},
        {"BL60", "lateral_malleolus_tip",       OuterFoot, 0, {}},
        {"BL62", "lateral_malleolus_tip",       OuterFoot, {}, 0},
        {"BL61", "BL60",                        OuterFoot, {}, 0},
        {"BL63", "lateral_malleolus_front",     OuterFoot, {}, 0},
        {"GB14", "brow_above_pupil",            Forehead, 1, 0},
        {"TE20", "ear_apex",                    Forehead, 0, 0},
        {"GB8",  "TE20",                        Forehead, 1.5, 0},
        {"GB9",  "hairline_over_posterior_ear_root", Forehead, 2, 0},
        {"GB9",  "GB8",                         Forehead, {}, 0.5},
        {"TE21", "supratragic_notch",           Forehead, 0, {}},
        {"GB2",  "intertragic_notch",           Forehead, 0, {}},
        {"TE21", "SI19",                        Forehead, {}, 0},
        {"GB2",  "SI19",                        Forehead, {}, 0},
        {"ST30", "pubic_symphysis_upper_border", Thigh, 0, 2},
        {"LR12", "pubic_symphysis_upper_border", Thigh, 0, 2.5},
        {"LR11", "ST30",                        Thigh, -2, 0},
        {"LR10", "ST30",                        Thigh, -3, 0},
        {"ST31", "pubic_symphysis_lower_border", Thigh, 0, {}},
        // clang-format on
    };
    constexpr double Tolerance = 0.15; // cun
    for (const auto &c : cases) {
        const BodyView &view = viewOf(c.code);
        const double pixelsPerCun =
            std::abs(landmark(view, c.scale.to).points[0].y - landmark(view, c.scale.from).points[0].y) / c.scale.cun;
        const QPointF origin = place(c.code, c.origin), p = row(c.code).place;
        if (c.up) {
            EXPECT_NEAR((origin.y() - p.y()) / pixelsPerCun, *c.up, Tolerance) << c.code << " above " << c.origin;
        }
        if (c.across) {
            EXPECT_NEAR((p.x() - origin.x()) / pixelsPerCun, *c.across, Tolerance) << c.code << " beside " << c.origin;
        }
    }
}

TEST_F(PointLandmarks, proportional_aShareOfTheWayBetweenTwoPlaces)
{
    const struct {
        const char *code, *from, *to;
        double share;
    } cases[] = {
        // clang-format off
        {"LI11", "LU5",                   "lateral_epicondyle",      0.5},
        {"SP5",  "navicular_tuberosity",  "medial_malleolus_tip",    0.5},
        {"SI19", "tragus_middle",         "mandible_condyle",        0.5},
        {"SI11", "scapular_spine_middle", "scapula_inferior_angle",  1.0 / 3},
        {"SP11", "SP12",                  "patella_base_medial_end", 1.0 / 3},
        {"GB30", "greater_trochanter",    "sacral_hiatus",           1.0 / 3},
        // clang-format on
    };
    for (const auto &c : cases) {
        const QPointF a = place(c.code, c.from), b = place(c.code, c.to);
        const QPointF expected = a + (b - a) * c.share, p = row(c.code).place;
        EXPECT_LT(std::hypot(p.x() - expected.x(), p.y() - expected.y()), 2.0)
            << c.code << " at " << p.x() << "," << p.y() << ", expected " << expected.x() << "," << expected.y();
    }
}

TEST_F(PointLandmarks, counted_inTheSpaceBetweenTheirBones)
{
    // Above the lower line and below the upper one at the point's own x, clear
    // of both by a few pixels; the chest's spaces lie between ribs n and n+1.
    const struct {
        const char *code, *above, *below;
    } cases[] = {
        // clang-format off
        {"CV20", "rib1", "rib2"}, {"CV19", "rib2", "rib3"}, {"CV18", "rib3", "rib4"}, {"CV17", "rib4", "rib5"},
        {"KI27", "clavicle", "rib1"}, {"KI26", "rib1", "rib2"}, {"KI25", "rib2", "rib3"}, {"KI24", "rib3", "rib4"},
        {"KI23", "rib4", "rib5"}, {"KI22", "rib5", "rib6"},
        {"ST13", "clavicle", "rib1"}, {"ST14", "rib1", "rib2"}, {"ST15", "rib2", "rib3"}, {"ST16", "rib3", "rib4"},
        {"ST17", "rib4", "rib5"}, {"ST18", "rib5", "rib6"},
        {"SP20", "rib2", "rib3"}, {"SP19", "rib3", "rib4"}, {"SP18", "rib4", "rib5"}, {"SP17", "rib5", "rib6"},
        {"PC1", "rib4", "rib5"}, {"LR14", "rib6", "rib7"}, {"GB24", "rib7", "costal_margin"},
        {"LU1", "rib1", "rib2"}, {"LU2", "clavicle", "rib1"},
        {"SI12", "scapular_superior_border", "scapular_spine"},
        // clang-format on
    };
    constexpr double Clearance = 3.0;
    for (const auto &c : cases) {
        const BodyView &view = viewOf(c.code);
        const QPointF p = row(c.code).place;
        EXPECT_GT(p.y() - HeightAt(landmark(view, c.above), p.x()), Clearance) << c.code << " below " << c.above;
        EXPECT_GT(HeightAt(landmark(view, c.below), p.x()) - p.y(), Clearance) << c.code << " above " << c.below;
    }
    // 乳中 is the nipple itself.
    const QPointF nipple = place("ST17", "nipple");
    EXPECT_EQ(row("ST17").place, nipple);
}

TEST_F(PointLandmarks, onTheirMark_withinAFewPixels)
{
    const struct {
        const char *code;
        std::size_t spot; // 0: the point's place, then its further places in order
        const char *mark;
        double pixels;
    } cases[] = {
        // clang-format off
        {"EX-UE9", 0, "web_index_middle",                  5},
        {"EX-UE9", 1, "web_ring_little",                   5},
        {"EX-UE9", 2, "web_middle_ring",                   5},
        {"EX-UE9", 3, "web_thumb_index",                   5},
        {"ST42",   0, "second_metatarsal_base",            2},
        {"SP12",   0, "inguinal_groove",                   2},
        {"ST31",   0, "asis_to_patella_base_lateral_end",  2},
        {"BL61",   0, "red_white_skin_border",             3},
        {"SI12",   0, "scapular_spine_middle",             9},
        {"SI10",   0, "scapular_spine",                    5},
        // clang-format on
    };
    for (const auto &c : cases) {
        const PointRow &point = row(c.code);
        ASSERT_LE(c.spot, point.morePlaces.size()) << c.code;
        const QPointF p = c.spot == 0 ? point.place : point.morePlaces[c.spot - 1];
        EXPECT_LT(DistanceToLine(landmark(viewOf(c.code), c.mark), p), c.pixels)
            << c.code << " spot " << c.spot << " at " << p.x() << "," << p.y() << " is off " << c.mark;
    }
    // 秉风 stands straight above the spine's middle, 臑俞 below the spine's
    // lower border, 冲门 lateral to the femoral pulse, which is felt just below
    // the inguinal groove; 风市, at the fingertip of the hanging arm, stands
    // above 中渎.
    EXPECT_NEAR(row("SI12").place.x(), place("SI12", "scapular_spine_middle").x(), 1.0);
    EXPECT_GT(row("SI10").place.y(), HeightAt(landmark(viewOf("SI10"), "scapular_spine"), row("SI10").place.x()));
    EXPECT_GT(row("SP12").place.x(), place("SP12", "femoral_pulse").x());
    Landmark groove = landmark(viewOf("SP12"), "inguinal_groove");
    std::reverse(groove.points.begin(), groove.points.end()); // drawn from the iliac spine inwards
    const QPointF pulse = place("SP12", "femoral_pulse");
    EXPECT_LT(DistanceToLine(groove, pulse), 5.0);
    EXPECT_GT(pulse.y(), HeightAt(groove, pulse.x()));
    EXPECT_LT(row("GB31").place.y(), row("GB32").place.y() - 6.0);
}

} // namespace

} // namespace orvessa::pictures
