// The views' drawings, in the pictures' pixels. Symmetric views give their right
// half only; hands, legs and feet of one view are mirrored into another where
// the outline is the same.

#include "orvessa/pictures/BodyView.h"

#include <algorithm>
#include <cmath>

namespace orvessa::pictures {

// The drawings' points are laid out by hand, a stroke to a line or two.
// clang-format off
namespace {

using P = Stroke::Point;
using Pts = std::vector<P>;
using Strokes = std::vector<Stroke>;

constexpr double Axis = PictureWidth / 2.0;
// points.tsv places the front and back views' points on the narrowed legs.
constexpr double LegNarrowing = 0.8;

Stroke body(Pts p) { return {Stroke::Body, std::move(p)}; }
Stroke limb(Pts p) { return {Stroke::Limb, std::move(p)}; }
Stroke shade(Pts p) { return {Stroke::Shade, std::move(p)}; }
Stroke patch(Pts p) { return {Stroke::Patch, std::move(p)}; }
Stroke line(Pts p) { return {Stroke::Line, std::move(p)}; }
Stroke dashed(Pts p) { return {Stroke::Dashed, std::move(p)}; }
Stroke ellipse(double cx, double cy, double rx, double ry) { return {Stroke::Ellipse, {{cx, cy, rx, ry}}}; }
Stroke ellipse(P centre, double rx, double ry) { return ellipse(centre.x, centre.y, rx, ry); }

Stroke mirror(Stroke s)
{
    for (P &p : s.points)
        p.x = 2 * Axis - p.x;
    return s;
}

Strokes mirror(Strokes strokes)
{
    for (Stroke &s : strokes)
        s = mirror(std::move(s));
    return strokes;
}

// A closed outline from its right half, given from the top of the midline
// round to the bottom of it.
Pts symmetric(Pts rightHalf)
{
    Pts all = rightHalf;
    for (auto p = rightHalf.rbegin(); p != rightHalf.rend(); ++p)
        if (p->x != Axis)
            all.push_back({2 * Axis - p->x, p->y});
    return all;
}

// Narrower about the midline, ellipses and landmarks included: one leg from
// the front or the back, drawn from broad hand-placed points.
BodyView narrowed(BodyView view, double factor)
{
    const auto narrow = [&](P &p) { p.x = Axis + (p.x - Axis) * factor; };
    for (Stroke &s : view.strokes)
        for (P &p : s.points) {
            narrow(p);
            if (s.kind == Stroke::Ellipse)
                p.z *= factor;
        }
    for (Landmark &l : view.landmarks)
        for (P &p : l.points)
            narrow(p);
    return view;
}

void add(Strokes &to, Strokes more) { to.insert(to.end(), more.begin(), more.end()); }

Strokes bothSides(Stroke s) { return {s, mirror(s)}; }

// A nail near the tip of a finger or toe that runs from base (x, y, width z) to tip.
Stroke nail(P base, P tip)
{
    const double dx = tip.x - base.x, dy = tip.y - base.y, len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    const double half = tip.z * 0.32, cx = tip.x - ux * 9, cy = tip.y - uy * 9;
    return shade({{cx + ux * 6 + nx * half * 0.8, cy + uy * 6 + ny * half * 0.8},
                  {cx + ux * 6 - nx * half * 0.8, cy + uy * 6 - ny * half * 0.8},
                  {cx - ux * 5 - nx * half, cy - uy * 5 - ny * half},
                  {cx - ux * 5 + nx * half, cy - uy * 5 + ny * half}});
}

// A short crease across a finger at the share t of its length.
Stroke crossCrease(P base, P tip, double t)
{
    const double dx = tip.x - base.x, dy = tip.y - base.y, len = std::hypot(dx, dy);
    const double nx = -dy / len, ny = dx / len, half = (base.z + (tip.z - base.z) * t) * 0.32;
    const double cx = base.x + dx * t, cy = base.y + dy * t;
    return line({{cx + nx * half, cy + ny * half}, {cx - nx * half, cy - ny * half}});
}

struct Digit {
    P base, middle, tip;
};

// The left hand from its back, fingers up, thumb on the right; the palm view
// is its mirror image with the palm's creases (the left hand's palm).
Strokes hand(bool palm)
{
    const Digit fingers[] = {{{170, 152, 22}, {163, 104, 19}, {158, 64, 17}},
                             {{198, 142, 24}, {195, 90, 22}, {192, 40, 20}},
                             {{226, 138, 25}, {226, 80, 23}, {226, 24, 21}},
                             {{254, 142, 24}, {258, 90, 22}, {262, 42, 20}}};
    const Digit thumb{{272, 240, 36}, {304, 192, 28}, {338, 138, 22}};

    Strokes s{body({{190, 292}, {183, 262}, {172, 228}, {163, 190}, {160, 162}, {168, 146}, {186, 138}, {212, 130},
                    {240, 130}, {264, 138}, {278, 154}, {284, 180}, {286, 215}, {281, 262}, {277, 292}}),
              limb({thumb.base, {288, 216, 32}, thumb.middle, {322, 163, 25}, thumb.tip})};
    for (const Digit &f : fingers)
        s.push_back(limb({f.base, f.middle, f.tip}));
    if (!palm) {
        for (const Digit &f : fingers) {
            s.push_back(nail(f.base, f.tip));
            s.push_back(crossCrease(f.base, f.tip, 0.47));
            s.push_back(crossCrease(f.base, f.tip, 0.74));
            s.push_back(line({{f.base.x - 8, f.base.y + 5}, {f.base.x, f.base.y + 1}, {f.base.x + 8, f.base.y + 5}}));
        }
        s.push_back(nail(thumb.middle, thumb.tip));
        s.push_back(crossCrease(thumb.middle, thumb.tip, 0.5));
        add(s, {line({{254, 150}, {251, 200}, {246, 240}}), line({{226, 148}, {226, 200}, {226, 242}}),
                line({{198, 152}, {202, 200}, {208, 242}}), line({{171, 162}, {180, 200}, {190, 238}}),
                line({{190, 255}, {230, 259}, {276, 255}}), ellipse(186, 247, 4, 5)});
        return s;
    }
    for (const Digit &f : fingers) {
        s.push_back(crossCrease(f.base, f.tip, 0.02));
        s.push_back(crossCrease(f.base, f.tip, 0.47));
        s.push_back(crossCrease(f.base, f.tip, 0.74));
    }
    s.push_back(crossCrease(thumb.middle, thumb.tip, 0.45));
    Strokes creases{line({{240, 150}, {210, 156}, {185, 160}, {160, 172}}), // distal transverse
                    line({{264, 162}, {235, 175}, {202, 185}, {170, 195}}), // proximal transverse
                    line({{264, 162}, {274, 192}, {266, 225}, {240, 252}}), // thenar
                    line({{190, 256}, {230, 259}, {278, 256}})};
    add(s, creases);
    return mirror(s);
}

// Seen from the front, the lateral epicondyle lies on the arm's upper edge
// level with the elbow's crease.
const P LateralEpicondyleFront{191, 115};

// An arm held out to the right with a piece of the trunk on the left; the
// hand's thumb is on the upper side in both views: the left arm from the front
// (its palm side) or the right arm from behind.
Strokes arm(bool back)
{
    Strokes s{body({{-20, -10}, {24, -10}, {36, 40}, {46, 96}, {50, 140}, {48, 178}, {40, 230}, {36, 292}, {-20, 292}}),
              limb({{30, 140, back ? 82.0 : 74.0}, {60, 140, back ? 76.0 : 70.0}, {120, 140, 64}, {192, 142, 57},
                    {270, 142, 50}, {350, 142, 40}}),
              limb({{346, 142, 42}, {366, 142, 56}, {404, 141, 58}}),
              limb({{400, 122, 14}, {430, 119, 13}, {448, 118, 12}}),
              limb({{400, 136, 15}, {432, 136, 14}, {455, 136, 13}}),
              limb({{400, 150, 14}, {430, 151, 13}, {450, 152, 12}}),
              limb({{398, 162, 12}, {422, 164, 11}, {438, 165, 10}}),
              limb({{358, 126, 18}, {378, 110, 15}, {396, 100, 13}})};
    if (back) {
        add(s, {line({{34, 102}, {62, 110}, {86, 119}}), line({{86, 119}, {62, 150}, {40, 172}}),
                ellipse(199, 148, 7, 9), ellipse(189, 121, 4, 4), ellipse(194, 166, 4, 4),
                line({{205, 160}, {280, 158}, {345, 154}}),
                line({{350, 124}, {352, 142}, {350, 160}}),
                line({{404, 118}, {406, 126}}), line({{406, 132}, {407, 140}}),
                line({{406, 146}, {407, 154}}), line({{403, 158}, {404, 166}})});
    } else {
        add(s, {line({{66, 121}, {130, 122}, {182, 133}}), line({{66, 158}, {126, 157}, {182, 147}}),
                line({{176, 134}, {200, 135}}), ellipse(LateralEpicondyleFront, 3.5, 3.5),
                line({{190, 116}, {187, 142}, {191, 168}}),
                line({{350, 123}, {348, 142}, {350, 161}}), line({{342, 124}, {341, 142}, {342, 160}}),
                line({{372, 120}, {382, 140}, {374, 166}}), line({{366, 128}, {394, 130}}),
                line({{404, 118}, {404, 126}}), line({{404, 132}, {404, 140}}),
                line({{404, 146}, {404, 154}}), line({{402, 158}, {402, 166}})});
    }
    return s;
}

// The front of the chest, right half. The chest's points are counted by
// intercostal space, so the ribs are drawn from the sternum outwards: the
// upper five sloping gently down, the 6th and 7th leaving the sternum's lower
// end and falling along the costal margin; the 2nd meets the sternal angle.
namespace chest {
const Pts Clavicle{{236, 34}, {280, 31}, {346, 38}};
const Pts Ribs[] = {{{240, 47}, {278, 50.8}, {302, 53.2}, {322, 55.2}},
                    {{240, 67}, {278, 70.8}, {302, 73.2}, {326, 75.6}},
                    {{240, 85}, {278, 88.8}, {302, 91.2}, {336, 94.6}},
                    {{240, 103}, {278, 106.8}, {302, 109.2}, {336, 112.6}},
                    {{240, 121}, {278, 124.8}, {302, 127.2}, {336, 130.6}},
                    {{237, 127}, {256, 133}, {278, 139}, {310, 146}, {336, 151}},
                    {{234, 133}, {250, 143}, {278, 157}, {305, 167}, {334, 174}}};
const Pts CostalMargin{{236, 136}, {270, 165}, {300, 188}, {322, 200}};
const P Nipple{278, 115.8};
} // namespace chest

Strokes trunkFront()
{
    Strokes s{body(symmetric({{230, -10}, {252, -10}, {254, 12}, {276, 22}, {318, 27}, {346, 36}, {354, 56},
                              {350, 80}, {342, 112}, {334, 160}, {324, 205}, {332, 240}, {342, 292}, {230, 292}}))};
    add(s, bothSides(limb({{350, 58, 50}, {364, 140, 44}, {374, 230, 40}, {382, 300, 38}})));
    for (const Pts &rib : chest::Ribs)
        add(s, bothSides(line(rib)));
    add(s, bothSides(line(chest::Clavicle)));
    add(s, bothSides(line({{238, 38}, {239, 90}, {234, 128}, {230, 138}})));           // sternum
    s.push_back(line({{222, 67.5}, {230, 66.5}, {238, 67.5}}));                        // sternal angle
    add(s, bothSides(line(chest::CostalMargin)));
    add(s, bothSides(line({{242, 122}, {280, 129}, {318, 119}, {340, 96}})));          // pectoral border
    add(s, bothSides(ellipse(chest::Nipple, 3.5, 3.5)));
    add(s, bothSides(line({{318, 230}, {286, 254}, {252, 274}})));                      // inguinal
    add(s, {ellipse(230, 215, 3.5, 4.5), dashed({{230, 36}, {230, 272}}),
            line({{212, 272}, {230, 268}, {248, 272}})});
    return s;
}

std::vector<Landmark> trunkFrontLandmarks()
{
    std::vector<Landmark> marks{{"clavicle", chest::Clavicle}, {"costal_margin", chest::CostalMargin},
                                {"nipple", {chest::Nipple}}};
    static const std::string_view ribNames[] = {"rib1", "rib2", "rib3", "rib4", "rib5", "rib6", "rib7"};
    for (std::size_t i = 0; i < std::size(chest::Ribs); ++i)
        marks.push_back({ribNames[i], chest::Ribs[i]});
    return marks;
}

// The right scapula from behind: its spine from the medial end to the
// acromion, the superior border from the superior angle outwards; the
// supraspinous fossa lies between the two.
namespace scapula {
const Pts Spine{{272, 62}, {305, 56}, {342, 50}};
const Pts SuperiorBorder{{272, 46}, {296, 42.5}, {322, 39}};
const P SpineMiddle{307, 56};
const P InferiorAngle{280, 104};
} // namespace scapula

// The buttock's landmarks of 环跳, a third of the way from the greater
// trochanter's most prominent point to the sacral hiatus: the trochanter lies
// a little below the hiatus's level, at the hip's outer edge.
namespace buttock {
const P SacralHiatus{230, 259};
const P GreaterTrochanter{338, 274};
} // namespace buttock

Strokes trunkBack()
{
    Strokes s{body(symmetric({{230, -10}, {250, -10}, {252, 16}, {268, 28}, {300, 38}, {336, 48}, {350, 62},
                              {352, 90}, {346, 112}, {338, 150}, {332, 185}, {338, 222}, {350, 255}, {356, 292},
                              {230, 292}}))};
    add(s, bothSides(limb({{352, 70, 50}, {362, 150, 44}, {372, 230, 40}, {380, 300, 38}})));
    add(s, bothSides(line({{272, 46}, {276, 75}, {280, 104}})));               // scapula, medial border
    add(s, bothSides(line({{280, 104}, {305, 88}, {328, 68}})));               // lateral border
    add(s, bothSides(line(scapula::Spine)));
    add(s, bothSides(line(scapula::SuperiorBorder)));
    add(s, bothSides(line({{340, 204}, {300, 196}, {262, 212}, {252, 228}}))); // iliac crest
    add(s, bothSides(line({{339, 128}, {348, 150}, {350, 190}})));              // posterior axillary fold, arm
    s.push_back(dashed({{230, 20}, {230, 210}}));
    for (int k = 0; k <= 17; ++k) // spinous processes C7..L5
        s.push_back(ellipse(230, 30 + k * 10.4, 2.6, 1.6));
    // The sacrum below L5, its four pairs of posterior foramina level with the
    // spaces below the spinous processes S1 to S4, the sacral hiatus, the
    // coccyx and, below its tip, the gluteal cleft.
    add(s, bothSides(line({{255, 212}, {253, 232}, {246, 250}, {235, 262}})));
    s.push_back(line({{205, 212}, {230, 214}, {255, 212}}));
    for (int k = 0; k < 4; ++k)
        add(s, bothSides(ellipse(246 - 2 * k, 221.4 + k * 10.4, 2.4, 2)));
    add(s, {line({{225, 262}, {230, 256}, {235, 262}}), line({{225, 262}, {230, 272}, {235, 262}}),
            line({{230, 272}, {230, 292}})});
    add(s, bothSides(line({{230, 272}, {244, 266}, {262, 268}})));              // buttock's upper curve
    add(s, bothSides(ellipse(buttock::GreaterTrochanter, 8, 6)));
    s.push_back(dashed({buttock::GreaterTrochanter, buttock::SacralHiatus}));
    return s;
}

// The right side, front on the left, the arm raised to open the armpit. The
// points of the side are placed against the axilla, the ribs crossing the
// midaxillary line (the 4th to the 7th), the costal margin with the free ends
// of the 11th and 12th ribs, the navel's level, the iliac crest with the
// anterior superior iliac spine, and the greater trochanter.
Strokes trunkSide()
{
    Strokes s{body({{178, 64},  {166, 78},  {155, 100}, {150, 124}, {154, 146}, {162, 168}, {165, 188}, {160, 204},
                    {157, 216}, {158, 232}, {160, 246}, {163, 262}, {170, 280}, {174, 298}, {304, 298}, {307, 276},
                    {301, 252}, {290, 232}, {284, 212}, {286, 190}, {292, 160}, {298, 128}, {298, 100}, {291, 80},
                    {280, 66}}),
              limb({{230, 76, 72}, {216, 20, 64}, {198, -20, 58}}),
              line({{226, 58}, {214, 20}, {204, -6}}),
              // the axilla: the anterior and posterior axillary folds meeting at its apex
              line({{196, 70}, {212, 80}, {230, 84}}), line({{230, 84}, {248, 80}, {264, 70}}),
              ellipse(154, 124, 3, 3), // nipple
              // the ribs at the midaxillary line, sloping down to the front
              line({{206, 104}, {230, 103}, {258, 99}}), line({{204, 120}, {230, 118}, {260, 114}}),
              line({{201, 136}, {230, 134}, {262, 130}}), line({{198, 151}, {230, 149}, {264, 145}}),
              // the costal margin to the free end of the 11th rib, the 11th and the 12th ribs
              line({{166, 158}, {182, 174}, {200, 188}}), line({{200, 188}, {236, 178}, {280, 163}}),
              line({{258, 199}, {272, 193}, {287, 185}}),
              // the navel's level, and the vertical through the 11th rib's free end
              ellipse(159, 214.6, 2, 3), dashed({{163, 214.6}, {280, 214.6}}), dashed({{200, 197}, {200, 214.6}}),
              // the iliac crest from the anterior superior iliac spine
              line({{177, 236}, {196, 228}, {224, 223}, {258, 222}, {288, 228}}), ellipse(176, 240, 3, 3),
              ellipse(240, 275, 9, 6), // greater trochanter
              dashed({{230, 88}, {230, 206}})}; // midaxillary line
    return s;
}

// The front of the groin and the upper thighs, 20 pixels to the cun: the
// pubic symphysis's upper border lies 18 cun above the patella's base, far
// below the picture, which the thigh's points are measured towards. The
// inguinal groove runs from the anterior superior iliac spine down to the
// thigh's inner side; the femoral artery's pulse is felt where it passes
// under the groove, and the artery runs down the femoral triangle between
// sartorius and adductor longus to the triangle's apex.
namespace groin {
const P SymphysisUpperBorder{230, 84};
const P SymphysisLowerBorder{230, 120};
const P AnteriorSuperiorIliacSpine{338, 44};
const P PatellaBaseMedialEnd{261, 444};
const P PatellaBaseLateralEnd{310, 444};
const Pts InguinalGroove{{332, 54}, {316, 70}, {300, 84}, {280, 100}, {262, 114}, {244, 130}};
const P FemoralPulse{274.5, 108};
const Pts FemoralArtery{{273, 70}, {274, 100}, FemoralPulse, {276, 144}, {287, 204}, {291, 250}};
} // namespace groin

Strokes groinFront()
{
    Strokes s{body(symmetric({{230, -10}, {328, -10}, {338, 22}, {366, 70}, {384, 120}, {380, 190}, {372, 250},
                              {366, 292}, {244, 292}, {240, 230}, {236, 170}, {233, 138}, {230, 134}}))};
    add(s, bothSides(line(groin::InguinalGroove)));
    add(s, bothSides(ellipse(groin::AnteriorSuperiorIliacSpine, 4, 4)));
    add(s, bothSides(line({{236, 85}, {252, 89}})));                                   // pubic crest
    add(s, bothSides(ellipse(254, 90, 2.5, 2.5)));                                      // pubic tubercle
    add(s, bothSides(line({{336, 50}, {322, 110}, {300, 170}, {287, 204}, {270, 292}}))); // sartorius
    add(s, bothSides(line({{252, 94}, {268, 150}, {287, 204}})));                     // adductor longus
    add(s, bothSides(line({{342, 52}, {354, 110}, {360, 170}})));                     // tensor fasciae latae
    add(s, bothSides(dashed(groin::FemoralArtery)));
    add(s, bothSides(ellipse(groin::FemoralPulse, 3.5, 3.5)));
    add(s, {ellipse(230, 102, 7, 18), dashed({{230, -10}, {230, 80}})});               // pubic symphysis
    return s;
}

std::vector<Landmark> groinFrontLandmarks()
{
    using namespace groin;
    return {{"pubic_symphysis_upper_border", {SymphysisUpperBorder}},
            {"pubic_symphysis_lower_border", {SymphysisLowerBorder}},
            {"anterior_superior_iliac_spine", {AnteriorSuperiorIliacSpine}},
            {"patella_base_medial_end", {PatellaBaseMedialEnd}},
            {"asis_to_patella_base_lateral_end", {AnteriorSuperiorIliacSpine, PatellaBaseLateralEnd}},
            {"inguinal_groove", InguinalGroove},
            {"femoral_pulse", {FemoralPulse}}};
}

// From below, the thighs drawn up and apart (lithotomy position): the
// genitals at the top, the anus in the middle, the coccyx below.
Strokes perineum()
{
    Pts buttock;
    for (int i = 0; i < 12; ++i) {
        const double a = i * 2 * M_PI / 12;
        buttock.push_back({288 + 92 * std::cos(a), 205 + 88 * std::sin(a)});
    }
    Strokes s{body({{180, 40}, {280, 40}, {300, 200}, {160, 200}})};
    add(s, bothSides(body(buttock)));
    add(s, bothSides(limb({{300, 120, 120}, {350, 40, 110}, {390, -40, 100}})));
    add(s, bothSides(line({{262, 40}, {270, 110}, {250, 160}})));               // thigh's inner crease
    add(s, {ellipse(230, 80, 24, 34), ellipse(230, 180, 9, 7), ellipse(230, 246, 3, 3),
            line({{230, 190}, {230, 292}})});
    return s;
}

// The forehead is 3 cun from the glabella to the front hairline, which meets
// the midline where the hair's shade ends; the brow above the pupil is where
// the eyebrow's stroke crosses the pupil's vertical.
namespace headFrontMarks {
const P Glabella{230, 98};
const P FrontHairline{230, 52};
const P BrowAbovePupil{257, 92.3};
} // namespace headFrontMarks

Strokes headFront()
{
    Strokes s{body(symmetric({{230, 8}, {262, 12}, {292, 30}, {306, 62}, {308, 100}, {304, 130}, {296, 160},
                              {282, 184}, {260, 202}, {242, 208}, {230, 209}})),
              body(symmetric({{230, 190}, {258, 192}, {260, 230}, {266, 246}, {300, 260}, {370, 270}, {440, 284},
                              {470, 292}, {230, 292}}))};
    add(s, bothSides(body({{302, 108}, {313, 104}, {320, 116}, {318, 138}, {310, 154}, {300, 150}})));
    s.push_back(shade(symmetric({{230, -4}, {300, 6}, {324, 60}, {314, 112}, {305, 100}, {300, 74}, {288, 64},
                                 {266, 56}, {248, 52}, {230, 52}})));
    add(s, bothSides(ellipse(257, 112, 13, 5.5)));
    add(s, bothSides(ellipse(257, 112, 4.5, 4.5)));
    add(s, bothSides(line({{243, 97}, {258, 92}, {282, 98}})));                 // eyebrow
    add(s, bothSides(line({{237, 104}, {240, 128}, {247, 145}, {243, 153}, {235, 152}}))); // nose
    add(s, bothSides(line({{227, 158}, {226, 169}})));                          // philtrum
    add(s, bothSides(line({{262, 206}, {253, 236}, {240, 262}})));              // sternocleidomastoid
    add(s, bothSides(line({{242, 264}, {300, 262}, {362, 268}})));              // clavicle
    add(s, {line({{212, 176}, {222, 171}, {230, 173}, {238, 171}, {248, 176}}),
            line({{212, 176}, {230, 184}, {248, 176}}), line({{213, 176}, {247, 176}}),
            line({{222, 192}, {230, 194}, {238, 192}}), line({{224, 229}, {230, 234}, {236, 229}}),
            line({{222, 220}, {238, 220}})});
    return s;
}

// The side of the head is measured in the cun of the forehead: 3 from the
// glabella up to the front hairline. At that scale the ear is about 3 cun
// long and the eye about 1 cun deep, as in life; the hairline passes just
// over the ear's apex, and the tragus with its two notches and the
// mandible's condyle in front of it bound the points before the ear.
namespace headSideMarks {
const P Glabella{118, 91};
const P FrontHairline{141.5, 33}; // where the hair meets the profile
const P EarApex{238, 95};
const P HairlineOverPosteriorEarRoot{249, 95.5};
const P SupratragicNotch{223, 117};
const P TragusMiddle{218, 127};
const P IntertragicNotch{224, 139};
const P CondyleBehind{209, 125}; // the condyle's posterior edge
} // namespace headSideMarks

Strokes headSide()
{
    using namespace headSideMarks;
    return {body({{125, 62},  {140, 34},  {170, 16},  {215, 10},  {262, 16},  {300, 38},  {320, 72},  {326, 110},
                  {318, 148}, {302, 176}, {290, 200}, {292, 240}, {300, 292}, {180, 292}, {176, 250}, {168, 222},
                  {150, 214}, {134, 206}, {124, 196}, {124, 186}, {118, 179}, {120, 171}, {114, 163}, {116, 154},
                  {106, 148}, {98, 142},  {104, 128}, {114, 112}, {118, 98},  {117, 84}}),
            // the hair: round the back of the skull, then its edge from the
            // nape over the ear, down the sideburn and up the temple to the forehead
            shade({{134, 22}, {150, 2}, {200, -6}, {262, 0}, {318, 28}, {342, 90}, {338, 140}, {318, 184},
                   {298, 190}, {282, 152}, {268, 124}, {258, 104}, HairlineOverPosteriorEarRoot, {238, 92.5},
                   {226, 93}, {216, 96}, {212.5, 106}, {211, 118}, {206, 123}, {201, 116}, {197, 102}, {191, 84},
                   {182, 64}, {168, 48}, {154, 38}, FrontHairline, {130, 30}}),
            // the auricle: helix from the front root over the apex to the lobule,
            // then up the front edge through the antitragus, the intertragic
            // notch, the tragus and the supratragic notch
            patch({{224, 106}, {229, 98}, EarApex, {248, 98}, {255, 108}, {257, 122}, {254, 137}, {248, 150},
                   {240, 159}, {232, 162}, {226, 158}, {225, 150}, {227, 143}, IntertragicNotch, {219, 134},
                   TragusMiddle, {219, 121}, SupratragicNotch, {221, 112}}),
            line({{229, 102}, {241, 100}, {250, 108}, {252, 124}, {247, 140}, {239, 150}}), // helix rim
            line({{232, 110}, {242, 114}, {244, 128}, {236, 140}}),                         // antihelix
            // the eye: upper and lower lid, the iris behind the cornea
            line({{124, 103}, {131, 99.5}, {139, 100}, {145, 104}}),
            line({{124, 105}, {133, 108}, {145, 104}}),
            ellipse(127, 104, 2, 3),
            line({{119, 93}, {136, 89}, {150, 93}}), // eyebrow
            line({{150, 128}, {178, 130}, {198, 124}}), // zygomatic arch
            ellipse(204, 125, 5, 4.5), // mandible's condyle
            line({{207, 129}, {212, 142}, {213, 156}, {212, 184}, {190, 193}, {150, 207}}),
            line({{250, 160}, {256, 172}, {262, 168}}),
            line({{246, 176}, {222, 230}, {200, 282}}),
            line({{262, 178}, {238, 230}, {214, 282}}),
            line({{170, 230}, {166, 236}, {172, 242}})};
}

std::vector<Landmark> headSideLandmarks()
{
    using namespace headSideMarks;
    return {{"glabella", {Glabella}},
            {"front_hairline", {FrontHairline}},
            {"ear_apex", {EarApex}},
            {"hairline_over_posterior_ear_root", {HairlineOverPosteriorEarRoot}},
            {"supratragic_notch", {SupratragicNotch}},
            {"tragus_middle", {TragusMiddle}},
            {"intertragic_notch", {IntertragicNotch}},
            {"mandible_condyle", {CondyleBehind}}};
}

Strokes headBack()
{
    Strokes s{body(symmetric({{230, 10}, {270, 16}, {298, 40}, {308, 80}, {306, 120}, {298, 150}, {284, 172},
                              {270, 188}, {262, 198}, {262, 240}, {300, 256}, {380, 268}, {460, 282}, {470, 292},
                              {230, 292}}))};
    add(s, bothSides(body({{304, 112}, {316, 108}, {322, 122}, {318, 144}, {308, 152}, {302, 146}})));
    s.push_back(shade(symmetric({{230, -4}, {300, 6}, {322, 60}, {318, 120}, {300, 160}, {276, 186}, {254, 190},
                                 {242, 186}, {230, 190}})));
    add(s, bothSides(line({{248, 188}, {252, 238}, {300, 258}})));              // trapezius
    add(s, {ellipse(230, 162, 5, 3), dashed({{230, 170}, {230, 280}})});
    return s;
}

Strokes headTop()
{
    Pts oval;
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * M_PI / 16;
        oval.push_back({230 + 92 * std::sin(a), 135 - 120 * std::cos(a)});
    }
    Strokes s{body(oval), body({{220, 22}, {230, 8}, {240, 22}})};
    add(s, bothSides(body({{318, 100}, {330, 106}, {332, 124}, {318, 130}})));
    s.push_back(shade({{148, 76}, {176, 50}, {230, 40}, {284, 50}, {312, 76}, {340, 140}, {330, 270}, {130, 270},
                       {120, 140}}));
    add(s, {dashed({{230, 40}, {230, 252}}), dashed({{140, 115}, {320, 115}})});
    return s;
}

Strokes mouth()
{
    Strokes s{body({{40, -10}, {420, -10}, {432, 120}, {402, 230}, {330, 292}, {130, 292}, {58, 230}, {28, 120}}),
              shade({{130, 150}, {160, 95}, {230, 78}, {300, 95}, {330, 150}, {300, 215}, {230, 235}, {160, 215}}),
              patch({{165, 92}, {230, 80}, {295, 92}, {290, 104}, {230, 99}, {170, 104}}),
              patch({{172, 104}, {230, 99}, {288, 104}, {284, 118}, {230, 114}, {176, 118}}),
              patch({{165, 232}, {170, 180}, {190, 140}, {230, 126}, {270, 140}, {290, 180}, {295, 232}}),
              line({{230, 80}, {230, 98}}),
              line({{230, 142}, {230, 215}}),
              line({{120, 150}, {150, 88}, {230, 62}, {310, 88}, {340, 150}}),
              line({{120, 150}, {160, 232}, {230, 254}, {300, 232}, {340, 150}})};
    add(s, bothSides(line({{246, 140}, {250, 168}, {248, 204}})));             // veins under the tongue
    add(s, bothSides(line({{238, 20}, {250, 28}, {262, 24}})));                // nostril
    return s;
}

// The right leg seen from its inner side, front on the left; the outer view is
// its mirror image with the outer side's landmarks.
Pts legSideOutline()
{
    return {{175, -10}, {178, 40},  {186, 90},  {194, 120}, {200, 140}, {204, 165}, {208, 200}, {212, 228},
            {214, 240}, {200, 250}, {150, 260}, {120, 266}, {106, 272}, {108, 282}, {150, 286}, {250, 286},
            {270, 282}, {274, 262}, {264, 246}, {256, 230}, {264, 195}, {276, 165}, {274, 140}, {276, 110},
            {282, 60},  {288, -10}};
}

// The leg's side views are measured from the malleoli's tips, their most
// prominent points: the inner leg over 13 cun from the lower border of the
// tibia's medial condyle, the outer over 16 cun from the knee's crease.
namespace legMarks {
const P MedialCondyleLowerBorder{222, 146};
const P MedialMalleolusTip{230, 234};
const P KneeCreaseOuter{197, 135};
const P LateralMalleolusTip{226, 234};
} // namespace legMarks

Strokes legInner()
{
    return {body(legSideOutline()),
            ellipse(legMarks::MedialMalleolusTip, 8, 6),
            line({{212, 143}, {222, 146.5}, {230, 143}}), // medial condyle's lower border
            line({{224, 150}, {228, 190}, {232, 228}}),
            line({{196, 116}, {192, 130}, {198, 142}}),
            line({{256, 134}, {270, 136}}),
            ellipse(238, 124, 6, 5),
            line({{241, 196}, {242, 230}, {256, 250}}), // the Achilles tendon's front edge
            line({{150, 272}, {190, 266}, {230, 272}})};
}

Strokes legOuter()
{
    Strokes s{mirror(body(legSideOutline())),
              ellipse(legMarks::LateralMalleolusTip, 8, 6),
              ellipse(215, 154, 6, 5),
              line({{215, 160}, {222, 200}, {226, 228}}),
              ellipse(230, 128, 5, 4),
              line({{190, 136}, legMarks::KneeCreaseOuter, {204, 134}}),
              line({{232, 10}, {236, 70}, {240, 124}})};
    s.push_back(mirror(line({{250, 200}, {256, 232}, {262, 250}})));
    return s;
}

// The front view's knee and ankle: the patella's base and apex, and the tip of
// the lateral malleolus 16 cun below the apex's level.
namespace legFrontMarks {
const P PatellaBase{230, 122};
const P PatellaApex{230, 146};
const P LateralMalleolusTip{203, 254};
} // namespace legFrontMarks

Strokes legFront()
{
    return {body({{180, -10}, {178, 30},  {182, 80},  {192, 120}, {198, 140}, {200, 160}, {198, 180}, {206, 220},
                  {212, 246}, {204, 260}, {196, 274}, {194, 292}, {268, 292}, {266, 274}, {258, 260}, {250, 246},
                  {258, 220}, {262, 180}, {260, 160}, {262, 140}, {268, 120}, {278, 80},  {284, 30},  {286, -10}}),
            ellipse(230, 134, 13, 12),
            line({{226, 147}, {228, 160}}),
            line({{236, 147}, {236, 160}}),
            ellipse(232, 163, 4, 3),
            line({{233, 168}, {236, 210}, {240, 244}}),
            line({{252, 242}, {257, 250}, {252, 257}}),
            line({{208, 246}, legFrontMarks::LateralMalleolusTip, {208, 262}}),
            line({{214, 252}, {232, 255}, {250, 252}}),
            line({{212, 274}, {214, 292}}), line({{226, 276}, {226, 292}}), line({{238, 276}, {238, 292}}),
            line({{249, 274}, {250, 292}})};
}

namespace legBackMarks {
const P KneeCrease{230, 132};
const P LateralMalleolusTip{252, 232};
} // namespace legBackMarks

Strokes legBack()
{
    return {body({{160, -10}, {166, 20},  {176, 42},  {184, 60},  {188, 100}, {198, 128}, {194, 150}, {196, 175},
                  {206, 205}, {212, 232}, {210, 248}, {212, 266}, {230, 276}, {248, 266}, {250, 248}, {248, 232},
                  {256, 205}, {266, 175}, {268, 150}, {264, 128}, {274, 100}, {280, 60},  {290, 30},  {300, -10}}),
            line({{176, 40}, {230, 46}, {272, 38}}),
            line({{204, 130}, legBackMarks::KneeCrease, {258, 129}}),
            line({{256, 96}, {258, 126}}),
            line({{206, 96}, {204, 126}}),
            line({{204, 142}, {214, 170}, {230, 184}}),
            line({{258, 142}, {248, 170}, {232, 184}}),
            line({{226, 192}, {228, 240}}),
            line({{236, 192}, {234, 240}}),
            line({{212, 228}, {208, 234}, {212, 240}}),
            line({{248, 226}, legBackMarks::LateralMalleolusTip, {248, 238}})};
}

const P SecondMetatarsalBase{222, 225};

Strokes footTop()
{
    const Digit toes[] = {{{186, 104, 40}, {186, 70, 39}, {185, 36, 38}},
                          {{222, 108, 24}, {224, 70, 23}, {225, 30, 22}},
                          {{248, 112, 22}, {250, 78, 21}, {252, 42, 20}},
                          {{270, 118, 20}, {273, 88, 19}, {275, 57, 18}},
                          {{292, 126, 18}, {294, 102, 17}, {296, 78, 16}}};
    Strokes s{body({{185, 292}, {182, 250}, {172, 200}, {160, 150}, {158, 110}, {166, 96}, {200, 96}, {250, 104},
                    {296, 118}, {308, 135}, {300, 180}, {290, 230}, {282, 262}, {280, 292}})};
    for (const Digit &t : toes) {
        s.push_back(limb({t.base, t.middle, t.tip}));
        s.push_back(nail(t.base, t.tip));
    }
    add(s, {line({{198, 230}, {192, 170}, {188, 110}}), line({SecondMetatarsalBase, {222, 170}, {222, 114}}),
            line({{240, 225}, {244, 170}, {248, 118}}), line({{258, 225}, {265, 170}, {270, 124}}),
            line({{275, 225}, {284, 175}, {292, 132}}),
            line({{178, 250}, {172, 262}, {178, 274}}), line({{288, 244}, {294, 254}, {290, 264}}),
            line({{186, 252}, {232, 256}, {280, 252}})});
    return s;
}

// The right foot seen from its inner side, toes on the left; the outer view
// is its mirror image.
Pts footSideOutline()
{
    return {{212, -10}, {214, 60},  {212, 120}, {206, 146}, {190, 160}, {150, 180}, {100, 200}, {70, 208},
            {50, 218},  {44, 232},  {58, 242},  {120, 244}, {170, 236}, {200, 242}, {240, 246}, {280, 244},
            {300, 230}, {302, 205}, {290, 180}, {278, 150}, {274, 100}, {272, 40},  {272, -10}};
}

// The malleoli's tips stand 3 cun above the sole. 金门 stands straight below
// the lateral malleolus's front edge, the edge of its outline.
namespace footMarks {
const P MedialMalleolusTip{240, 146};
const P SoleBelowMedialMalleolus{240, 246};
const P NavicularTuberosity{190, 180};
const P LateralMalleolusTip{218, 150};
const P LateralMalleolusFront{227, 150};
const P SoleBelowLateralMalleolus{218, 246};
} // namespace footMarks

Pts redWhiteSkinBorder()
{
    return {{56, 228}, {100, 224}, {140, 214}, {190, 198}, {240, 202}, {290, 208}};
}

Strokes footInner()
{
    return {body(footSideOutline()),
            ellipse(footMarks::MedialMalleolusTip, 9, 8),
            ellipse(footMarks::NavicularTuberosity, 5, 4),
            ellipse(108, 214, 7, 6),
            line({{262, 100}, {268, 150}, {282, 190}}),
            dashed(redWhiteSkinBorder()),
            shade({{52, 214}, {66, 208}, {70, 220}, {56, 224}})};
}

Strokes footOuter()
{
    Strokes s{mirror(body(footSideOutline())),
              ellipse(footMarks::LateralMalleolusTip, 9, 8),
              ellipse(292, 212, 6, 5),
              ellipse(364, 218, 7, 6),
              line({{384, 212}, {396, 214}, {404, 226}})};
    s.push_back(mirror(line({{262, 100}, {268, 150}, {282, 190}})));
    s.push_back(mirror(dashed(redWhiteSkinBorder())));
    return s;
}

Strokes footSole()
{
    const Digit toes[] = {{{276, 74, 40}, {278, 50, 38}, {280, 28, 36}},
                          {{245, 74, 22}, {246, 52, 21}, {246, 32, 20}},
                          {{222, 78, 20}, {221, 58, 19}, {220, 40, 18}},
                          {{204, 86, 18}, {202, 68, 17}, {200, 52, 16}},
                          {{192, 100, 16}, {189, 86, 15}, {186, 74, 14}}};
    Strokes s{body({{230, 276}, {200, 268}, {188, 240}, {190, 200}, {196, 165}, {188, 130}, {186, 100}, {196, 80},
                    {230, 72}, {270, 70}, {292, 80}, {296, 110}, {286, 150}, {274, 190}, {272, 230}, {262, 262}})};
    for (const Digit &t : toes) {
        s.push_back(limb({t.base, t.middle, t.tip}));
        s.push_back(crossCrease(t.base, t.tip, 0.1));
    }
    add(s, {line({{192, 112}, {240, 100}, {292, 104}}), line({{206, 240}, {232, 250}, {258, 240}})});
    return s;
}

std::vector<BodyView> makeViews()
{
    using namespace legMarks;
    return {{"head_front", "头面部（正面）", headFront(),
             {{"glabella", {headFrontMarks::Glabella}},
              {"front_hairline", {headFrontMarks::FrontHairline}},
              {"brow_above_pupil", {headFrontMarks::BrowAbovePupil}}}},
            {"head_side", "头颈部（侧面）", headSide(), headSideLandmarks()},
            {"head_back", "头项部（后面）", headBack()},
            {"head_top", "头顶部（俯视）", headTop()},
            {"mouth", "口腔（舌下）", mouth()},
            {"trunk_front", "胸腹部（正面）", trunkFront(), trunkFrontLandmarks()},
            {"trunk_back", "背腰部（后面）", trunkBack(),
             {{"scapular_spine", scapula::Spine}, {"scapular_superior_border", scapula::SuperiorBorder},
              {"scapular_spine_middle", {scapula::SpineMiddle}}, {"scapula_inferior_angle", {scapula::InferiorAngle}},
              {"sacral_hiatus", {buttock::SacralHiatus}}, {"greater_trochanter", {buttock::GreaterTrochanter}}}},
            {"trunk_side", "侧胸腹部（侧面）", trunkSide()},
            {"perineum", "会阴部", perineum()},
            {"groin_front", "腹股沟部（正面）", groinFront(), groinFrontLandmarks()},
            {"arm_inner", "上肢内侧（掌侧）", arm(false), {{"lateral_epicondyle", {LateralEpicondyleFront}}}},
            {"arm_outer", "上肢外侧（背侧）", arm(true)},
            {"hand_palm", "手掌", hand(true)},
            // where the sides of the fingers meet, as the outline draws them
            {"hand_back", "手背", hand(false),
             {{"web_thumb_index", {{286, 188}}}, {"web_index_middle", {{240, 128}}},
              {"web_middle_ring", {{211, 128}}}, {"web_ring_little", {{181, 137}}}}},
            narrowed({"leg_front", "下肢前面", legFront(),
                      {{"patella_base", {legFrontMarks::PatellaBase}}, {"patella_apex", {legFrontMarks::PatellaApex}},
                       {"lateral_malleolus_tip", {legFrontMarks::LateralMalleolusTip}}}},
                     LegNarrowing),
            narrowed({"leg_back", "下肢后面", legBack(),
                      {{"knee_crease", {legBackMarks::KneeCrease}},
                       {"lateral_malleolus_tip", {legBackMarks::LateralMalleolusTip}}}},
                     LegNarrowing),
            {"leg_inner", "下肢内侧", legInner(),
             {{"medial_condyle_lower_border", {MedialCondyleLowerBorder}}, {"medial_malleolus_tip", {MedialMalleolusTip}}}},
            {"leg_outer", "下肢外侧", legOuter(),
             {{"knee_crease", {KneeCreaseOuter}}, {"lateral_malleolus_tip", {LateralMalleolusTip}}}},
            {"foot_top", "足背", footTop(), {{"second_metatarsal_base", {SecondMetatarsalBase}}}},
            {"foot_sole", "足底", footSole()},
            {"foot_inner", "足内侧", footInner(),
             {{"medial_malleolus_tip", {footMarks::MedialMalleolusTip}},
              {"sole_below_medial_malleolus", {footMarks::SoleBelowMedialMalleolus}},
              {"navicular_tuberosity", {footMarks::NavicularTuberosity}}}},
            {"foot_outer", "足外侧", footOuter(),
             {{"lateral_malleolus_tip", {footMarks::LateralMalleolusTip}},
              {"lateral_malleolus_front", {footMarks::LateralMalleolusFront}},
              {"sole_below_lateral_malleolus", {footMarks::SoleBelowLateralMalleolus}},
              {"red_white_skin_border", mirror(dashed(redWhiteSkinBorder())).points}}}};
}

} // namespace

const Landmark *BodyView::landmark(std::string_view name) const
{
    const auto found = std::find_if(landmarks.begin(), landmarks.end(), [&](const Landmark &l) { return l.name == name; });
    return found == landmarks.end() ? nullptr : &*found;
}

const std::vector<BodyView> &AllBodyViews()
{
    static const std::vector<BodyView> views = makeViews();
    return views;
}

const BodyView *FindBodyView(std::string_view id)
{
    const auto &views = AllBodyViews();
    const auto found = std::find_if(views.begin(), views.end(), [&](const BodyView &v) { return v.id == id; });
    return found == views.end() ? nullptr : &*found;
}
// clang-format on

} // namespace orvessa::pictures
