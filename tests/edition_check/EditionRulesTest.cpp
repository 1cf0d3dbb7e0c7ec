/*
 * Tests the edition rules by breaking a good sample in one place at a time and looking for the
 * fault in the report. SetUp loads the sample's fields and saves a picture for each entry; a test
 * changes the fields, the expectations or the picture files, and check() writes the fields to a
 * file, reads them back and applies the rules. The rows for CheckBuiltRows are made from the same
 * sample, enciphered here and then altered.
 */
#include "EditionRules.h"
#include "orvessa/crypto/AnsiCodePage.h"
#include "orvessa/crypto/ContentCipher.h"
#include "orvessa/pictures/PictureFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The sample: three real entries (合谷 LI4.jpg, 中脘 CV12.gif, 四神聪 EX-HN1.gif),
// numbered 1 to 3, with their pictures in a folder of the test's own.
class EditionRules : public testing::Test {
protected:
    void SetUp() override
    {
        QFile file(QStringLiteral(ORVESSA_EDITION_SAMPLE));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        header_ = lines[0];
        entries_.clear(); // SetUp also starts each case of a table afresh
        // The fields stay as the file has them, escapes and all: a line break in 内容2 is still the
        // four characters \r\n. The tests' changes work on this raw text.
        for (qsizetype i = 1; i < lines.size(); ++i)
            entries_.push_back(lines[i].split(u'\t'));
        ASSERT_EQ(entries_.size(), 3u);

        expected_.entryCount = 3;
        expected_.points = ReadPointTable(QStringLiteral(ORVESSA_POINTS_TSV));
        ASSERT_TRUE(images_.isValid());
        expected_.imagesDir = images_.path();
        QImage picture(46, 28, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (const QStringList &entry : entries_)
            SavePicture(picture, images_.filePath(entry[4]));
    }

    // Goes through a file and the real reader, so changed text is unescaped as the source is.
    // Lying among the pictures the file disturbs nothing: only names from 图片 are looked up there.
    EditionEntries read() const
    {
        QStringList lines{header_};
        for (const QStringList &entry : entries_)
            lines.append(entry.join(u'\t'));
        const QString path = images_.filePath(QStringLiteral("edition.tsv"));
        QFile file(path);
        // EXPECT, not ASSERT: the latter returns without a value and would not compile in this
        // function.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join(u'\n') + u'\n').toUtf8());
        file.close();
        return ReadEditionEntries(path.toStdString());
    }

    std::vector<std::string> check() const
    {
        const EditionEntries source = read();
        std::vector<std::string> problems = source.problems;
        for (std::string &p : CheckEdition(source.entries, expected_))
            problems.push_back(std::move(p));
        return problems;
    }

    QString header_;
    std::vector<QStringList> entries_;
    EditionExpectations expected_;
    QTemporaryDir images_;
};

// One text per line, so that a failed comparison prints the faults themselves; no fault gives "".
std::string all(const std::vector<std::string> &problems)
{
    std::string text;
    for (const std::string &p : problems)
        text += p + "\n";
    return text;
}

// The ground for the fault tests: with a faultless sample, whatever they report comes from their
// own change.
TEST_F(EditionRules, sample_meetsEveryRule)
{
    EXPECT_EQ(all(check()), "");
}

// A copy, as the enum in EditionRules.cpp is local to that file. The order must match that one and
// the fields of a sample line.
enum Column { Number, Title, Content1, Content2, Picture };

// One fault put into one entry, and the words its report must hold.
struct Fault {
    const char *what;
    int entry; // 0-based
    std::function<void(QStringList &)> change;
    const char *report;
};

TEST_F(EditionRules, eachFault_reportedWithItsEntry)
{
    const auto replace = [](int column, const char *from, const char *to) {
        // Captured by value, since the returned function outlives this call's parameters. Text
        // that is not found changes nothing, and the case then fails for want of its report.
        return [=](QStringList &e) { e[column].replace(QString::fromUtf8(from), QString::fromUtf8(to)); };
    };
    const auto set = [](int column, const char *to) {
        return [=](QStringList &e) { e[column] = QString::fromUtf8(to); };
    };
    const Fault faults[] = {
        {"number out of order", 1, set(Number, "5"), "entry 2 (line 3): 编号 is 5, not 2"},
        {"pinyin without tones", 0, set(Title, "合谷 Hegu LI4"),
         "entry 1 (line 2): 标题 \"合谷 Hegu LI4\": the pinyin carries no tone mark"},
        {"two blanks", 0, set(Title, "合谷  Hégǔ LI4"), "is not \"汉字 pīnyīn CODE\""},
        {"no pinyin", 0, set(Title, "合谷 LI4"), "is not \"汉字 pīnyīn CODE\""},
        {"pinyin first", 0, set(Title, "Hégǔ 合谷 LI4"), "is not \"汉字 pīnyīn CODE\""},
        {"no code", 0, set(Title, "合谷 Hégǔ"), "is not \"汉字 pīnyīn CODE\""},
        {"code in lower case", 0, set(Title, "合谷 Hégǔ li4"), "is not \"汉字 pīnyīn CODE\""},
        {"code before the pinyin", 0, set(Title, "合谷 LI4 Hégǔ"), "is not \"汉字 pīnyīn CODE\""},
        {"code of another point", 0, set(Title, "合谷 Hégǔ LI5"),
         "entry 1 (line 2): 标题 ends in LI5, the picture is LI4.jpg"},
        {"extra point's code of another point", 2, set(Title, "四神聪 Sìshéncōng EX-HN3"),
         "标题 ends in EX-HN3, the picture is EX-HN1.gif"},
        {"title too long", 0, set(Title, "合谷 Hégǔhégǔhégǔhégǔhégǔhégǔhégǔhégǔhégǔhégǔhégǔhégǔ LI4"),
         "longer than 50 characters"},
        {"NULL title", 0, set(Title, "\\N"), "entry 1 (line 2): 标题 is NULL"},
        {"name twice", 2, set(Title, "合谷 Hégǔ EX-HN1"), "entry 3 (line 4): the name 合谷 is entry 1's too"},
        {"code twice", 1, set(Picture, "LI4.jpg"), "entry 2 (line 3): the code LI4 is entry 1's too"},
        {"content1 without heading", 1, replace(Content1, "【主治】", ""), "entry 2 (line 3): 内容1 does not start"},
        {"heading twice", 0, replace(Content2, "【定位】", "【解剖】x<br>\\r\\n【定位】"), "【解剖】 2 times"},
        {"headings swapped", 0,
         [](QStringList &e) {
             // A swap by way of a third name: turning 【定位】 into 【解剖】 at once would leave two
             // alike, and the next step would change both.
             e[Content2].replace(QStringLiteral("【定位】"), QStringLiteral("【?】"));
             e[Content2].replace(QStringLiteral("【解剖】"), QStringLiteral("【定位】"));
             e[Content2].replace(QStringLiteral("【?】"), QStringLiteral("【解剖】"));
         },
         "entry 1 (line 2): 内容2: 【解剖】 comes before 【定位】"},
        {"heading missing", 0, replace(Content2, "<br>\\r\\n【刺灸法】", "<br>\\r\\n①"), "【刺灸法】 0 times"},
        {"heading without <br>", 2, replace(Content2, "<br>\\r\\n【主治】", "【主治】"),
         "entry 3 (line 4): 内容2: 【主治】 is not led by \"<br>\" and CR LF"},
        {"heading after <br> alone", 2, replace(Content2, "<br>\\r\\n【主治】", "<br>【主治】"),
         "内容2: a \"<br>\" is not followed by CR LF"},
        {"heading after LF only", 2, replace(Content2, "<br>\\r\\n【主治】", "<br>\\n【主治】"),
         "内容2: a line break is not \"<br>\" and CR LF"},
        {"heading after CR LF only", 2, replace(Content2, "<br>\\r\\n【主治】", "\\r\\n【主治】"),
         "内容2: a line break is not \"<br>\" and CR LF"},
        {"break inside a section", 0, replace(Content2, "第1、2掌骨间，", "第1、2掌骨间，<br>\\r\\n"),
         "entry 1 (line 2): 内容2: the line \"当第2掌骨桡侧"},
        {"numbered item in 定位", 2, replace(Content2, "百会前后左右各旁开1寸，", "<br>\\r\\n①"),
         "a numbered item starts a line in 【定位】; only 【主治】 and 【刺灸法】"},
        {"empty section", 2, replace(Content2, "<br>\\r\\n【经属】经外奇穴（头颈部）", "<br>\\r\\n【经属】"),
         "【经属】 is empty"},
        {"text before 穴名", 1, replace(Content2, "【穴名】", "x【穴名】"), "内容2 does not start with 【穴名】"},
        {"other code in 穴名", 0, replace(Content2, "合谷（LI4）", "合谷（LI5）"), "does not carry 合谷（LI4）"},
        {"code outside brackets", 0, replace(Content2, "合谷（LI4）", "合谷 LI4"), "does not carry 合谷（LI4）"},
        {"not in code page 936", 1, replace(Content1, "胃痛", "胃痛한"),
         "entry 2 (line 3): 内容1 holds \"한\" (U+D55C)"},
        {"picture of the other format", 0, set(Picture, "LI4.gif"), "图片 LI4.gif should be LI4.jpg"},
        {"picture that is no code", 0, set(Picture, "hegu.jpg"), "图片 \"hegu.jpg\" is not a point code"},
        {"picture without a points row", 0, set(Picture, "LI99.jpg"), "no row for LI99.jpg in the points table"},
    };
    for (const Fault &fault : faults) {
        // Each change must start from the untouched sample; otherwise faults would pile up and a
        // match could come from an earlier case.
        SetUp();
        fault.change(entries_[std::size_t(fault.entry)]);
        const std::string report = all(check());
        EXPECT_NE(report.find(fault.report), std::string::npos) << fault.what << ":\n" << report;
    }
}

// Each change breaks one rule only: the title without tones still yields its name and code, so no
// comparison fails along with it. Entry 3 carries two faults, and both must count.
TEST_F(EditionRules, manyFaults_everyOneReported)
{
    entries_[0][Title] = QStringLiteral("合谷 Hegu LI4");
    entries_[2][Content1] = QStringLiteral("头痛");
    entries_[2][Number] = QStringLiteral("9");
    const std::vector<std::string> problems = check();
    EXPECT_EQ(problems.size(), 3u) << all(problems);
}

TEST_F(EditionRules, faultOfForm_reportedEntriesBeforeItKept)
{
    // An escape the reader does not know, put into the second entry, so just the first is kept.
    entries_[1][Content1] = QStringLiteral("a\\x");
    // read() and not check(), which would add the count and format faults of a list cut short.
    const EditionEntries source = read();
    EXPECT_EQ(source.entries.size(), 1u);
    ASSERT_EQ(source.problems.size(), 1u);
    EXPECT_NE(source.problems[0].find(":3: field 内容1: unknown escape"), std::string::npos) << source.problems[0];
    EXPECT_NE(source.problems[0].find("not checked"), std::string::npos);
}

// The database's rows as mdb-export shows them, made from the sample itself.
TEST_F(EditionRules, builtRows_eachAgainstItsSourceEntry)
{
    const std::string key = "725";
    const std::vector<SourceEntry> entries = read().entries;
    ASSERT_EQ(entries.size(), 3u);
    std::vector<std::vector<std::string>> rows;
    for (const SourceEntry &e : entries) {
        // The way back from what CheckBuiltRows does: code page first, then the cipher. The
        // dereferences need text in every field, which the sample has.
        const std::string gbk = *Utf8ToAnsi(*e.content);
        rows.push_back({std::to_string(e.number), *e.title, *e.summary, EncipherHexText(gbk, key), *e.picture});
    }
    EXPECT_EQ(all(CheckBuiltRows(entries, rows, key)), "");

    // The faults go into a copy in mixed order, yet the report follows the rows. Comparing it
    // whole shows that the untouched fields stay silent.
    auto changed = rows;
    changed[1][Title] = "中脘 Zhongwan CV12";
    changed[2][Content2] = EncipherHexText(*Utf8ToAnsi("【穴名】四神聪（EX-HN1）<br>\n【经属】"), key);
    changed[0][Number] = "7";
    EXPECT_EQ(all(CheckBuiltRows(entries, changed, key)),
              "row 1 (source line 2): 编号 differs from the source: \"7\"\n"
              "row 2 (source line 3): 标题 differs from the source: \"中脘 Zhongwan CV12\"\n"
              "row 3 (source line 4): 内容2 deciphers to other text than the source's\n");

    // The rows are right and only the key is not, so it is 内容2 that must differ.
    EXPECT_NE(all(CheckBuiltRows(entries, rows, "726")).find("row 1 (source line 2): 内容2 deciphers"),
              std::string::npos)
        << "another key";

    changed = rows;
    // One row less and one field less: the count comes first, the short row is skipped after its
    // one fault, and row 2 compares equal.
    changed.pop_back();
    changed[0].pop_back();
    EXPECT_EQ(all(CheckBuiltRows(entries, changed, key)),
              "the database holds 2 rows, the source 3 entries\nrow 1 (source line 2): 4 columns, not 5\n");
}

TEST_F(EditionRules, wrongCount_reported)
{
    // A wrong count does not stop the entries from being checked; being faultless, they add
    // nothing.
    expected_.entryCount = 375;
    EXPECT_EQ(all(check()), "3 entries, not 375\n");
}

TEST_F(EditionRules, pointsTableDisagrees_reported)
{
    // Changes the table and leaves the entry alone; the report must give both sides.
    for (PointRow &row : expected_.points)
        if (row.file == QLatin1String("CV12.gif"))
            row.name = QStringLiteral("上脘");
    EXPECT_NE(
        all(check()).find("entry 2 (line 3): the points table draws CV12.gif as 上脘 CV12, the entry is 中脘 CV12"),
        std::string::npos);
}

TEST_F(EditionRules, pictureFiles_missingDamagedOrMisnamed_reported)
{
    QFile::remove(images_.filePath(QStringLiteral("LI4.jpg")));
    {
        // The inner block closes the file, so the text is written out before check() reads it.
        QFile damaged(images_.filePath(QStringLiteral("CV12.gif")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("GIF89a, and then nothing that is a picture");
    }
    // Makes room for the rename below, which does not overwrite an existing file.
    QFile::remove(images_.filePath(QStringLiteral("EX-HN1.gif")));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Saved as .jpg and then renamed: saving under the .gif name, as SetUp does, would give a true
    // GIF.
    SavePicture(picture, images_.filePath(QStringLiteral("EX-HN1.jpg")));
    QFile::rename(images_.filePath(QStringLiteral("EX-HN1.jpg")), images_.filePath(QStringLiteral("EX-HN1.gif")));

    const std::string report = all(check());
    EXPECT_NE(report.find("entry 1 (line 2): no picture file LI4.jpg"), std::string::npos) << report;
    EXPECT_NE(report.find("entry 2 (line 3): the picture CV12.gif does not decode"), std::string::npos) << report;
    EXPECT_NE(report.find("entry 3 (line 4): the picture EX-HN1.gif is jpeg, not gif"), std::string::npos) << report;
}

TEST_F(EditionRules, oneFormatOnly_reported)
{
    // Leaves 合谷 with its JPEG. The expected count goes down too, so that the format fault stands
    // alone.
    entries_.resize(1);
    expected_.entryCount = 1;
    EXPECT_EQ(all(check()), "the pictures must include both formats, JPEG and GIF\n");
}

} // namespace
