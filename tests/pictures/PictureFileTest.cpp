#include "IndexedColours.h"
#include "orvessa/pictures/PictureFile.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace orvessa::pictures {

namespace {

// Flat colours with smooth (antialiased) edges: like our drawings, far more
// than 256 colours, nearly all of them rare blends.
QImage Drawing()
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF7, 0xE4, 0xD4));
    painter.setPen(QPen(QColor(0x7A, 0x5C, 0x4A), 1.6));
    painter.drawEllipse(QPointF(80, 60), 60, 45);
    painter.setBrush(QColor(0xD4, 0x1F, 0x1A));
    for (int i = 0; i < 12; ++i)
        painter.drawEllipse(QPointF(20 + i * 15, 20 + i * 7), 5.3, 5.3);
    return image;
}

int LargestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(IndexedColours, fewColours_keptExactly)
{
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(1, 2, 3), qRgb(200, 10, 10), qRgb(1, 2, 3),
                            qRgb(9, 9, 9), qRgb(200, 10, 10), qRgb(0, 0, 0)};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    const QImage indexed = ToIndexedColours(image);
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexed.colorCount(), 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indexed.pixel(i % 3, i / 3), colours[i]) << "pixel " << i;
}

TEST(IndexedColours, manyColours_flatAreasExactEdgesNear)
{
    const QImage picture = Drawing();
    const QImage indexed = ToIndexedColours(picture);
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_LE(indexed.colorCount(), 256);
    EXPECT_EQ(indexed.pixel(0, 0), picture.pixel(0, 0));     // paper
    EXPECT_EQ(indexed.pixel(80, 60), picture.pixel(80, 60)); // fill
    int worst = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            worst = std::max(worst, LargestChannelDifference(indexed.pixel(x, y), picture.pixel(x, y)));
    EXPECT_LE(worst, 40);
    EXPECT_EQ(ToIndexedColours(picture), indexed) << "the same picture must give the same result";
}

namespace {

// What the file's first bytes say it is. The test reads it with that
// format's plugin alone: finding the format by content loads every image
// plugin of the system, and LeakSanitizer stumbles over the thread-local
// storage of one of their libraries at exit.
QByteArray FormatByFirstBytes(const QString &path)
{
    QFile file(path);
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    if (start.startsWith("GIF8"))
        return "gif";
    return start.startsWith("\xFF\xD8\xFF") ? "jpeg" : QByteArray();
}

} // namespace

TEST(PictureFile, savePicture_eachFormat_readsBackAsIt)
{
    QTemporaryDir dir;
    const QImage picture = Drawing();
    for (const char *name : {"x.gif", "x.jpg"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        SavePicture(picture, path);
        const QByteArray format = FormatByFirstBytes(path);
        EXPECT_EQ(format, QByteArray(name).endsWith("gif") ? QByteArray("gif") : QByteArray("jpeg")) << name;
        const QImage back = QImageReader(path, format).read();
        ASSERT_FALSE(back.isNull()) << name;
        EXPECT_EQ(back.size(), picture.size()) << name;
        EXPECT_LE(LargestChannelDifference(back.pixel(80, 60), picture.pixel(80, 60)), 6) << name;
    }
}

TEST(PictureFile, twiceSizePath_markBeforeTheLastDot)
{
    const std::pair<const char *, const char *> cases[] = {
        {"images/LI4.jpg", "images/LI4@2x.jpg"},
        {"images/CV1.gif", "images/CV1@2x.gif"},
        {"a.b/EX-HN1.jpg", "a.b/EX-HN1@2x.jpg"},
        {"x.y.gif", "x.y@2x.gif"},
    };
    for (const auto &[path, twice] : cases)
        EXPECT_EQ(TwiceSizePath(QString::fromLatin1(path)), QString::fromLatin1(twice)) << path;
}

// What the build drew: beside every picture its twice-size one, in the same
// format, twice as wide and high.
TEST(PictureFile, shippedImages_eachHasItsTwiceSizeSibling)
{
    const QDir images(QStringLiteral(ORVESSA_IMAGES_DIR));
    const QStringList pictures = images.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.gif")}, QDir::Files);
    int ones = 0;
    for (const QString &name : pictures) {
        if (name.contains(QLatin1String("@2x")))
            continue;
        ++ones;
        QImageReader one(images.filePath(name));
        QImageReader twice(TwiceSizePath(images.filePath(name)));
        ASSERT_TRUE(twice.canRead()) << name.toStdString();
        EXPECT_EQ(twice.format(), one.format()) << name.toStdString();
        EXPECT_EQ(twice.size(), one.size() * 2) << name.toStdString();
    }
    EXPECT_EQ(ones * 2, pictures.size());
    EXPECT_GT(ones, 300);
}

TEST(PictureFile, savePicture_otherNameOrNoFolder_throws)
{
    QTemporaryDir dir;
    EXPECT_THROW(SavePicture(Drawing(), dir.filePath(QStringLiteral("x.png"))), std::runtime_error);
    EXPECT_THROW(SavePicture(Drawing(), dir.filePath(QStringLiteral("missing/x.gif"))), std::runtime_error);
    EXPECT_THROW(SavePicture(Drawing(), dir.filePath(QStringLiteral("missing/x.jpg"))), std::runtime_error);
}

} // namespace

} // namespace orvessa::pictures
