#include "BuiltEdition.h"
#include "orvessa/text/AnsiCodePage.h"
#include "orvessa/crypto/ContentCipher.h"
#include "orvessa/pictures/PictureFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvessa::edition {

namespace {

enum Column { Number, Title, Content1, Content2, Picture };

std::string ProblemLines(const std::vector<std::string> &problems)
{
    std::string text;
    for (const std::string &p : problems)
        text += p + "\n";
    return text;
}

// The sample: four real entries (合谷 LI4.jpg, 中脘 CV12.gif, 四神聪 EX-HN1.gif,
// 太冲 LR3.jpg), with their pictures drawn into a folder of the test's own.
class BuiltEdition : public testing::Test {
protected:
    void SetUp() override
    {
        const EditionEntries read = ReadEditionEntries(ORVESSA_EDITION_SAMPLE);
        ASSERT_EQ(ProblemLines(read.problems), "");
        entries_ = read.entries;
        ASSERT_EQ(entries_.size(), 4u);
        ASSERT_TRUE(images_.isValid());
        QImage picture(46, 28, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (const SourceEntry &entry : entries_)
            pictures::SavePicture(picture, images_.filePath(QString::fromStdString(*entry.picture)));
    }

    std::vector<SourceEntry> entries_;
    QTemporaryDir images_;
};

TEST_F(BuiltEdition, faultOfForm_reportedEntriesBeforeItKept)
{
    QFile sample(QStringLiteral(ORVESSA_EDITION_SAMPLE));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(sample.readAll()).split(u'\n');
    lines[2].replace(QStringLiteral("【主治】"), QStringLiteral("a\\x"));
    const QString path = images_.filePath(QStringLiteral("edition.tsv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(u'\n').toUtf8());
    file.close();

    const EditionEntries source = ReadEditionEntries(path.toStdString());
    EXPECT_EQ(source.entries.size(), 1u);
    ASSERT_EQ(source.problems.size(), 1u);
    EXPECT_NE(source.problems[0].find(":3: field 内容1: unknown escape"), std::string::npos) << source.problems[0];
    EXPECT_NE(source.problems[0].find("not checked"), std::string::npos);
}

// The database's rows as mdb-export shows them, made from the sample itself.
TEST_F(BuiltEdition, builtRows_eachAgainstItsSourceEntry)
{
    const std::string key = "725";
    std::vector<std::vector<std::string>> rows;
    for (const SourceEntry &e : entries_) {
        const std::string gbk = *text::Utf8ToAnsi(*e.content);
        rows.push_back({std::to_string(e.number), *e.title, *e.summary, crypto::EncipherHexText(gbk, key), *e.picture});
    }
    EXPECT_EQ(ProblemLines(CheckBuiltRows(entries_, rows, key)), "");

    auto changed = rows;
    changed[1][Title] = "中脘 Zhongwan CV12";
    changed[2][Content2] = crypto::EncipherHexText(*text::Utf8ToAnsi("【穴名】四神聪（EX-HN1）<br>\n【经属】"), key);
    changed[0][Number] = std::to_string(7); // a literal here trips GCC 12's -Wrestrict false alarm at -O3
    EXPECT_EQ(ProblemLines(CheckBuiltRows(entries_, changed, key)),
              "row 1 (source line 2): 编号 differs from the source: \"7\"\n"
              "row 2 (source line 3): 标题 differs from the source: \"中脘 Zhongwan CV12\"\n"
              "row 3 (source line 4): 内容2 deciphers to other text than the source's\n");

    EXPECT_NE(ProblemLines(CheckBuiltRows(entries_, rows, "726")).find("row 1 (source line 2): 内容2 deciphers"),
              std::string::npos)
        << "another key";

    changed = rows;
    changed.pop_back();
    changed[0].pop_back();
    EXPECT_EQ(ProblemLines(CheckBuiltRows(entries_, changed, key)),
              "the database holds 3 rows, the source 4 entries\nrow 1 (source line 2): 4 columns, not 5\n");
}

TEST_F(BuiltEdition, pictures_decodeInBothFormats)
{
    EXPECT_EQ(ProblemLines(CheckBuiltPictures(entries_, images_.path())), "");
}

TEST_F(BuiltEdition, pictureThatDoesNotDecode_reported)
{
    QFile damaged(images_.filePath(QStringLiteral("CV12.gif")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("GIF89a, and then nothing that is a picture;");
    damaged.close();
    EXPECT_NE(ProblemLines(CheckBuiltPictures(entries_, images_.path()))
                  .find("entry 2 (source line 3): the picture CV12.gif does not decode"),
              std::string::npos);
}

TEST_F(BuiltEdition, oneFormatOnly_reported)
{
    entries_.resize(1);
    EXPECT_EQ(ProblemLines(CheckBuiltPictures(entries_, images_.path())),
              "the pictures must include both formats, JPEG and GIF\n");
}

} // namespace

} // namespace orvessa::edition
