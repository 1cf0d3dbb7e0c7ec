#include "GifWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvessa::pictures {

namespace {

struct GifCase {
    const char *name;
    int width, height, colours;
    // index of pixel (x, y) in the palette
    int (*index)(int x, int y, int colours);
};

QImage IndexedImage(const GifCase &c)
{
    QImage image(c.width, c.height, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (int i = 0; i < c.colours; ++i)
        palette.append(qRgb((i * 37) & 0xFF, (i * 91 + 13) & 0xFF, (255 - i * 5) & 0xFF));
    image.setColorTable(palette);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            image.setPixel(x, y, uint(c.index(x, y, c.colours)));
    return image;
}

// Cases chosen for the encoder's edges: the smallest alphabet, a table size
// that is no power of two, long runs (code width growing to 12 bits) and noise
// that fills the code table and forces clear codes again and again.
const GifCase Cases[] = {
    {"onePixel", 1, 1, 1, [](int, int, int) { return 0; }},
    {"twoColourChecker", 7, 5, 2, [](int x, int y, int) { return (x + y) % 2; }},
    {"threeColours", 13, 11, 3, [](int x, int y, int n) { return (x * 3 + y) % n; }},
    {"oneColourPicture", 460, 280, 2, [](int, int, int) { return 1; }},
    {"stripes", 460, 280, 16, [](int x, int y, int n) { return (x / 7 + y / 3) % n; }},
    {"noise256", 460, 280, 256,
     [](int x, int y, int n) { return int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 7) % n; }},
};

class GifRoundTrip : public testing::TestWithParam<GifCase> {};

TEST_P(GifRoundTrip, encodeGif_readByQt_givesEveryPixelBack)
{
    const QImage original = IndexedImage(GetParam());
    QByteArray bytes = EncodeGif(original);
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(bytes.startsWith("GIF89a"));

    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    const QImage decoded = reader.read();
    ASSERT_FALSE(decoded.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(decoded.size(), original.size());
    int wrong = 0;
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            if ((decoded.pixel(x, y) | 0xFF000000u) != original.pixel(x, y) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);
}

TEST_P(GifRoundTrip, encodeGif_readByImageMagick_seesOneImageOfItsSize)
{
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (identify.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    const QImage original = IndexedImage(GetParam());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.gif"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeGif(original));
    }
    QProcess process;
    // -regard-warnings turns a damaged stream into a failure, not a note.
    process.start(identify,
                  {QStringLiteral("-regard-warnings"), QStringLiteral("-format"), QStringLiteral("%m %w %h;"), path});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput().trimmed().toStdString(),
              QStringLiteral("GIF %1 %2;").arg(original.width()).arg(original.height()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Images, GifRoundTrip, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<GifCase> &info) { return std::string(info.param.name); });

TEST(GifWriter, encodeGif_imageItCannotWrite_givesNothing)
{
    QImage rgb(4, 4, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    EXPECT_TRUE(EncodeGif(rgb).isEmpty()) << "not indexed";

    QImage noPalette(4, 4, QImage::Format_Indexed8);
    EXPECT_TRUE(EncodeGif(noPalette).isEmpty()) << "no colour table";

    QImage outOfTable(4, 4, QImage::Format_Indexed8);
    outOfTable.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    outOfTable.fill(0);
    outOfTable.scanLine(3)[2] = 7;
    EXPECT_TRUE(EncodeGif(outOfTable).isEmpty()) << "an index outside the table";

    EXPECT_TRUE(EncodeGif(QImage()).isEmpty()) << "null image";
}

TEST(GifWriter, encodeGif_samePicture_sameBytes)
{
    const QImage image = IndexedImage(Cases[4]);
    EXPECT_EQ(EncodeGif(image), EncodeGif(image.copy()));
}

} // namespace

} // namespace orvessa::pictures
