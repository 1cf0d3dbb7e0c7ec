#include "orvessa/pictures/PictureRenderer.h"
#include "orvessa/pictures/PointTable.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace orvessa::pictures {

namespace {

bool IsMarkerRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
}

TEST(PictureRenderer, render_everyShippedPoint_redDotAtItsPlaces)
{
    PictureRenderer renderer;
    for (const PointRow &row : ReadPointTable(QStringLiteral(ORVESSA_POINTS_TSV))) {
        const QImage picture = renderer.render(row);
        ASSERT_EQ(picture.size(), QSize(PictureWidth, PictureHeight));
        EXPECT_TRUE(IsMarkerRed(picture.pixel(row.place.toPoint()))) << row.code.toStdString();
        for (QPointF p : row.morePlaces)
            EXPECT_TRUE(IsMarkerRed(picture.pixel(p.toPoint()))) << row.code.toStdString() << " at " << p.x();
    }
}

TEST(PictureRenderer, render_samePointTwice_samePicture)
{
    const PointRow row{QStringLiteral("LI4.jpg"),
                       QStringLiteral("合谷"),
                       QStringLiteral("LI4"),
                       QStringLiteral("hand_back"),
                       {266, 194},
                       {}};
    PictureRenderer first, second;
    EXPECT_EQ(first.render(row), second.render(row));
    EXPECT_EQ(first.render(row), first.render(row)) << "drawn from the kept view";
}

TEST(PictureRenderer, render_pointAwayFromTheBody_labelStaysInThePicture)
{
    PictureRenderer renderer;
    // A long label at each corner: whatever its place, the label is kept
    // inside, so the picture's outermost pixel rows stay paper white.
    for (QPointF place : {QPointF(8, 268), QPointF(452, 268), QPointF(452, 8), QPointF(230, 268)}) {
        const PointRow row{QStringLiteral("X.jpg"),
                           QStringLiteral("足临泣足临泣"),
                           QStringLiteral("EX-UE11"),
                           QStringLiteral("foot_sole"),
                           place,
                           {}};
        const QImage picture = renderer.render(row);
        for (int x = 0; x < PictureWidth; ++x)
            for (int y : {0, PictureHeight - 1})
                ASSERT_EQ(picture.pixel(x, y), qRgb(255, 255, 255)) << place.x() << "," << place.y() << ": " << x;
    }
}

TEST(PictureRenderer, render_atTwiceTheScale_theSameDrawingAtTwiceTheSize)
{
    const PointRow row{QStringLiteral("LI4.jpg"),
                       QStringLiteral("合谷"),
                       QStringLiteral("LI4"),
                       QStringLiteral("hand_back"),
                       {266, 194},
                       {}};
    PictureRenderer renderer;
    const QImage one = renderer.render(row);
    const QImage twice = renderer.render(row, 2);
    ASSERT_EQ(twice.size(), one.size() * 2);
    // The dot where it is, and the label in the same place: reduced, the
    // larger picture differs from the smaller only in its finer edges.
    EXPECT_TRUE(IsMarkerRed(twice.pixel((row.place * 2).toPoint())));
    const QImage reduced = twice.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 difference = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            difference += std::abs(qGray(reduced.pixel(x, y)) - qGray(one.pixel(x, y)));
    EXPECT_LT(double(difference) / (one.width() * one.height()), 4.0);
}

TEST(PictureRenderer, render_unknownView_throws)
{
    PictureRenderer renderer;
    const PointRow row{
        QStringLiteral("LI4.jpg"), QStringLiteral("合谷"), QStringLiteral("LI4"), QStringLiteral("tail"), {10, 10}, {}};
    EXPECT_THROW(renderer.render(row), std::invalid_argument);
}

} // namespace

} // namespace orvessa::pictures
