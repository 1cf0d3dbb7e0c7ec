// Which picture file the window shows at a scale.

#include "ScaledPicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvessa::app;

namespace {

TEST(ScaledPicture, pictureFileForScale_twiceSizeSiblingAbove100Percent)
{
    QTemporaryDir folder;
    // Creates an empty file on disk and returns its full path. The contents never matter here,
    // only which names exist. The check is EXPECT_TRUE because an ASSERT_ macro can't be used in a
    // lambda that returns a value.
    auto touch = [&](const char *name) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    };
    const QString paired = touch("LI4.jpg");
    const QString sharp = touch("LI4@2x.jpg");
    const QString alone = touch("CV1.gif");
    const QString dotted = touch("a.b.gif");
    const QString dottedSharp = touch("a.b@2x.gif");
    const QString bare = touch("noext");
    const QString bareSharp = touch("noext@2x");

    EXPECT_EQ(PictureFileForScale(paired, 1.0), paired);
    // Any scale above 1.0 is enough, so 1.25 already takes the twice-size file.
    EXPECT_EQ(PictureFileForScale(paired, 1.25), sharp);
    EXPECT_EQ(PictureFileForScale(paired, 2.0), sharp);
    EXPECT_EQ(PictureFileForScale(alone, 2.0), alone);
    EXPECT_EQ(PictureFileForScale(dotted, 2.0), dottedSharp);
    // Without an extension, "@2x" goes at the very end.
    EXPECT_EQ(PictureFileForScale(bare, 2.0), bareSharp);
    // The picture folder itself (an empty picture name) has no sibling.
    EXPECT_EQ(PictureFileForScale(folder.path() + u'/', 2.0), folder.path() + u'/');
}

} // namespace
