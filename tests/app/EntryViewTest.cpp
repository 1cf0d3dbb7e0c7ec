// What a row's enciphered content shows as, and which picture paths count.

#include "EntryView.h"
#include "TextCase.h"

#include "orvessa/text/AnsiCodePage.h"
#include "orvessa/crypto/ContentCipher.h"
#include "orvessa_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvessa::app;

namespace {

// Content as an edition stores it: the text in the code page, enciphered with
// the content key, as hex pairs.
std::string Stored(const char *utf8)
{
    return orvessa::crypto::EncipherHexText(orvessa::text::Utf8ToAnsi(utf8).value(), orvessa::settings::ContentKey);
}

TEST(EntryText, removesLowerCaseBrOnly_joiningItsSides)
{
    const TextCase cases[] = {
        {"合谷穴<br>位于手背", "合谷穴位于手背"},
        {"<br>一<br><br>二<br>", "一二"},
        {"甲<BR>乙<Br>丙<br/>丁", "甲<BR>乙<Br>丙<br/>丁"},
        {"<<br>br>", "<br>"},
        {"无换行", "无换行"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EntryText(Stored(c.given)), QString::fromUtf8(c.expected)) << c.given;
}

TEST(EntryText, readsTheCodePageOfTheEditions)
{
    const std::string gbk = "\xBA\xCF\xB9\xC8"; // 合谷 in code page 936
    EXPECT_EQ(EntryText(orvessa::crypto::EncipherHexText(gbk, orvessa::settings::ContentKey)), QStringLiteral("合谷"));
}

TEST(EntryText, contentThatCannotBeDecipheredShowsNothing)
{
    const std::string sound = Stored("合谷");
    for (const std::string &bad : {std::string(), sound + "g", "x" + sound, std::string("合谷"),
                                   sound.substr(0, 8) + " " + sound.substr(9), std::string("\xF0\x9F\x98\x80")})
        EXPECT_EQ(EntryText(bad), QString()) << bad;
}

TEST(PictureFolder, besideTheProgramFirst_thenTheInstalledShare)
{
    // What exists under a prefix, and where the program in its bin/ looks.
    struct Case {
        const char *name;
        bool besideFolder; // bin/images/
        bool besideFile;   // bin/images as a plain file
        bool shareFolder;  // share/orvessa/images/
        const char *expected;
    };
    const Case cases[] = {
        {"beside only", true, false, false, "bin/images/"},
        {"both: beside wins", true, false, true, "bin/images/"},
        {"share only", false, false, true, "bin/../share/orvessa/images/"},
        {"a file named images is no folder", false, true, true, "bin/../share/orvessa/images/"},
        {"neither: where an install puts them", false, false, false, "bin/../share/orvessa/images/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        QDir root(prefix.path());
        ASSERT_TRUE(root.mkpath("bin"));
        if (c.shareFolder) {
            ASSERT_TRUE(root.mkpath("share/orvessa/images"));
        }
        if (c.besideFolder) {
            ASSERT_TRUE(root.mkpath("bin/images"));
        }
        if (c.besideFile) {
            QFile file(root.filePath("bin/images"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(PictureFolder(root.filePath("bin")), root.filePath(c.expected));
    }
}

TEST(IsPictureFile, onlyARegularFileCounts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("LI4.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("CV12.gif"));

    EXPECT_TRUE(IsPictureFile(dir.filePath("LI4.jpg")));
    EXPECT_FALSE(IsPictureFile(dir.filePath("CV12.gif")));
    EXPECT_FALSE(IsPictureFile(dir.filePath("ST36.jpg")));
    EXPECT_FALSE(IsPictureFile(dir.path() + "/"));
}

TEST(PicturePath, isThePictureFolderAndTheNameAsStored)
{
    const QString images = PictureFolder(QCoreApplication::applicationDirPath());
    for (const QString &name : {QStringLiteral("LI4.jpg"), QStringLiteral("合谷 1.gif"), QStringLiteral("..jpg"),
                                QStringLiteral("a..b.png"), QString()})
        EXPECT_EQ(PicturePath(name), images + name) << name.toStdString();
}

// A name with any part of a path in it is not looked up at all.
TEST(PicturePath, nameWithPathParts_namesNoFile)
{
    for (const QString &name :
         {QStringLiteral("../LI4.jpg"), QStringLiteral(".."), QStringLiteral("."), QStringLiteral("/etc/passwd"),
          QStringLiteral("sub/LI4.jpg"), QStringLiteral("LI4.jpg/"), QStringLiteral("..\\LI4.jpg"),
          QStringLiteral("C:LI4.jpg"), QStringLiteral("C:\\LI4.jpg"), QStringLiteral("\\\\server\\LI4.jpg")}) {
        EXPECT_EQ(PicturePath(name), QString()) << name.toStdString();
    }
    EXPECT_FALSE(IsPictureFile(QString()));
}

} // namespace
