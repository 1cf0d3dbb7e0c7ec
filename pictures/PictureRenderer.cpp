#include "orvessa/pictures/PictureRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <stdexcept>

namespace orvessa::pictures {

namespace {

const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Skin(0xF7, 0xE4, 0xD4);
const QColor ShadeTone(0xD9, 0xC2, 0xB0);
const QColor OutlineTone(0x7A, 0x5C, 0x4A);
const QColor LandmarkTone(0xB0, 0x8E, 0x78);
const QColor Marker(0xD4, 0x1F, 0x1A);
const QColor Ink(0x1E, 0x1E, 0x1E);
const QColor CaptionTone(0x6E, 0x6E, 0x6E);

constexpr double DotRadius = 5.0;
constexpr double GroupDotRadius = 3.8; // spots of a group lie close together (夹脊: one per vertebra)
constexpr double LabelPadding = 4.0;
constexpr double EdgeMargin = 3.0;

QFont cjkFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixelSize);
    return font;
}

QPointF at(const Stroke::Point &p)
{
    return {p.x, p.y};
}

// A Catmull-Rom curve through the points, as cubic Bezier segments: smooth
// outlines from a few hand-placed points.
QPainterPath smoothPath(const std::vector<QPointF> &pts, bool closed)
{
    QPainterPath path;
    const int n = int(pts.size());
    if (n < 2)
        return path;
    auto point = [&](int i) {
        if (closed)
            return pts[std::size_t((i % n + n) % n)];
        return pts[std::size_t(std::clamp(i, 0, n - 1))];
    };
    path.moveTo(pts[0]);
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QPointF unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(1, 0);
}

// A limb's outline: both sides of its centre line at half its width, with a
// rounded tip at each end.
std::vector<QPointF> limbOutline(const std::vector<Stroke::Point> &centre)
{
    const std::size_t n = centre.size();
    std::vector<QPointF> left, right;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF before = at(centre[i > 0 ? i - 1 : i]);
        const QPointF after = at(centre[i + 1 < n ? i + 1 : i]);
        const QPointF along = unit(after - before);
        const QPointF normal(-along.y(), along.x());
        left.push_back(at(centre[i]) + normal * centre[i].z / 2);
        right.push_back(at(centre[i]) - normal * centre[i].z / 2);
    }
    const QPointF endDir = unit(at(centre[n - 1]) - at(centre[n - 2]));
    const QPointF startDir = unit(at(centre[1]) - at(centre[0]));
    std::vector<QPointF> outline(left);
    outline.push_back(at(centre[n - 1]) + endDir * centre[n - 1].z / 2);
    outline.insert(outline.end(), right.rbegin(), right.rend());
    outline.push_back(at(centre[0]) - startDir * centre[0].z / 2);
    return outline;
}

std::vector<QPointF> places(const std::vector<Stroke::Point> &points)
{
    std::vector<QPointF> out;
    for (const auto &p : points)
        out.push_back(at(p));
    return out;
}

} // namespace

QPainterPath BodySilhouette(const BodyView &view)
{
    // United one by one: outlines may run either way round, so filling them
    // together would leave holes where they overlap.
    QPainterPath silhouette;
    for (const Stroke &s : view.strokes) {
        if (s.kind == Stroke::Body)
            silhouette = silhouette.united(smoothPath(places(s.points), true));
        else if (s.kind == Stroke::Limb && s.points.size() >= 2)
            silhouette = silhouette.united(smoothPath(limbOutline(s.points), true));
    }
    return silhouette;
}

namespace {

// In the view's order, so that a later shape may cover an earlier one.
void drawInnerShapes(QPainter &painter, const BodyView &view)
{
    for (const Stroke &s : view.strokes) {
        painter.setBrush(Qt::NoBrush);
        switch (s.kind) {
        case Stroke::Shade:
            painter.fillPath(smoothPath(places(s.points), true), ShadeTone);
            break;
        case Stroke::Patch:
            painter.setPen(QPen(LandmarkTone, 1.2));
            painter.setBrush(Skin);
            painter.drawPath(smoothPath(places(s.points), true));
            break;
        case Stroke::Line:
            painter.setPen(QPen(LandmarkTone, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(smoothPath(places(s.points), false));
            break;
        case Stroke::Dashed:
            painter.setPen(QPen(LandmarkTone, 1.0, Qt::DashLine, Qt::RoundCap));
            painter.drawPath(smoothPath(places(s.points), false));
            break;
        case Stroke::Ellipse:
            painter.setPen(QPen(LandmarkTone, 1.2));
            painter.drawEllipse(at(s.points[0]), s.points[0].z, s.points[0].w);
            break;
        default:
            break;
        }
    }
}

// Share of the box's area that lies on the body, from a coarse sample.
double bodyCover(const QImage &silhouette, const QRectF &box)
{
    int inside = 0, total = 0;
    for (double y = box.top(); y <= box.bottom(); y += 3)
        for (double x = box.left(); x <= box.right(); x += 3) {
            ++total;
            if (qRed(silhouette.pixel(int(x), int(y))) > 127)
                ++inside;
        }
    return total ? double(inside) / total : 0;
}

QPointF nearestOnBox(const QRectF &box, QPointF p)
{
    return {std::clamp(p.x(), box.left(), box.right()), std::clamp(p.y(), box.top(), box.bottom())};
}

// The label's box: tried in sixteen directions at three distances; the first
// box that stays inside the picture, clear of the caption and of the other
// spots, and covers the least of the body wins, nearer boxes preferred.
QRectF placeLabel(const QImage &silhouette, QSizeF size, QPointF dot, const std::vector<QPointF> &otherDots,
                  const QRectF &caption)
{
    const QRectF picture(EdgeMargin, EdgeMargin, PictureWidth - 2 * EdgeMargin, PictureHeight - 2 * EdgeMargin);
    QRectF best;
    double bestScore = 1e9;
    for (double distance : {34.0, 58.0, 90.0, 130.0}) {
        for (int step = 0; step < 16; ++step) {
            const double angle = step * M_PI / 8;
            const QPointF dir(std::cos(angle), std::sin(angle));
            // Put the box's near side, not its centre, at the distance.
            const double reach = std::abs(dir.x()) * size.width() / 2 + std::abs(dir.y()) * size.height() / 2;
            QRectF box(QPointF(), size);
            box.moveCenter(dot + dir * (distance + reach));
            if (!picture.contains(box) || box.intersects(caption))
                continue;
            if (std::any_of(otherDots.begin(), otherDots.end(), [&](QPointF p) {
                    return box.adjusted(-DotRadius, -DotRadius, DotRadius, DotRadius).contains(p);
                }))
                continue;
            const double score = bodyCover(silhouette, box) * 15 + distance * 0.12 + std::abs(dir.y()) * 1.5;
            if (score < bestScore) {
                bestScore = score;
                best = box;
            }
        }
    }
    if (best.isNull()) { // nothing fits clear of everything: keep it inside the picture at least
        best = QRectF(QPointF(), size);
        best.moveCenter(dot + QPointF(0, -40));
        best.moveLeft(std::clamp(best.left(), picture.left(), picture.right() - size.width()));
        best.moveTop(std::clamp(best.top(), picture.top(), picture.bottom() - size.height()));
    }
    return best;
}

void drawDot(QPainter &painter, QPointF p, double radius)
{
    painter.setPen(QPen(Paper, 1.4));
    painter.setBrush(Marker);
    painter.drawEllipse(p, radius, radius);
}

} // namespace

PictureRenderer::PictureRenderer()
    : labelFont_(cjkFont(15))
    , captionFont_(cjkFont(13))
{}

QString PictureRenderer::caption(const BodyView &view)
{
    return QString::fromUtf8(view.caption.data(), qsizetype(view.caption.size()));
}

QRectF PictureRenderer::captionBox(const BodyView &view) const
{
    const QSizeF size = QFontMetricsF(captionFont_).size(0, caption(view));
    return {0, 0, size.width() + 16, size.height() + 12};
}

const PictureRenderer::DrawnView &PictureRenderer::drawnView(const BodyView &view, int scale)
{
    auto found = drawnViews_.find({view.id, scale});
    if (found != drawnViews_.end())
        return found->second;

    const QPainterPath silhouette = BodySilhouette(view);

    QImage picture(PictureWidth * scale, PictureHeight * scale, QImage::Format_RGB32);
    picture.fill(Paper);
    {
        QPainter painter(&picture);
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(silhouette, Skin);
        painter.save();
        painter.setClipPath(silhouette);
        drawInnerShapes(painter, view);
        painter.restore();
        painter.strokePath(silhouette, QPen(OutlineTone, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(captionBox(view).adjusted(2, 2, -4, -2), 3, 3);
        painter.setFont(captionFont_);
        painter.setPen(CaptionTone);
        painter.drawText(QPointF(8, 8 + QFontMetricsF(captionFont_).ascent()), caption(view));
    }

    QImage mask(PictureWidth, PictureHeight, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter(&mask).fillPath(silhouette, Qt::white);
    return drawnViews_.emplace(std::pair(view.id, scale), DrawnView{picture, mask}).first->second;
}

QImage PictureRenderer::render(const PointRow &row, int scale)
{
    const QByteArray viewId = row.view.toUtf8();
    const BodyView *view = FindBodyView(std::string_view(viewId.constData(), std::size_t(viewId.size())));
    if (!view)
        throw std::invalid_argument("no view \"" + viewId.toStdString() + "\" for " + row.file.toStdString());
    const DrawnView &drawn = drawnView(*view, scale);

    QImage picture = drawn.picture.copy();
    QPainter painter(&picture);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);

    const QString label = row.name + u' ' + row.code;
    const QFontMetricsF metrics(labelFont_);
    const QSizeF size(metrics.horizontalAdvance(label) + 2 * LabelPadding, metrics.height() + 2 * LabelPadding);
    const QRectF box = placeLabel(drawn.silhouette, size, row.place, row.morePlaces, captionBox(*view));

    painter.setPen(QPen(Marker, 1.3));
    painter.drawLine(row.place, nearestOnBox(box, row.place));
    painter.setPen(QPen(Marker, 1.0));
    painter.setBrush(Paper);
    painter.drawRoundedRect(box, 3, 3);
    painter.setFont(labelFont_);
    painter.setPen(Ink);
    painter.drawText(box, Qt::AlignCenter, label);

    const double radius = row.morePlaces.empty() ? DotRadius : GroupDotRadius;
    for (QPointF p : row.morePlaces)
        drawDot(painter, p, radius);
    drawDot(painter, row.place, radius);
    return picture;
}

} // namespace orvessa::pictures
