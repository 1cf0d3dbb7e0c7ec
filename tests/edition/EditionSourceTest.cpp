// Reading the edition source: escapes, NULL and empty fields, line endings.

#include "TemporaryFolder.h"
#include "orvessa/edition/EditionSource.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvessa::edition {

using orvessa::testing::TemporaryFolder;

namespace {

// Writes small source texts to a temporary folder and checks what EditionSourceReader makes of
// them. ReadAll drains a reader until next() yields nothing, and lets a SourceError pass through
// to the test; the tests of the line limit drive next() themselves. Files are written in binary so
// that \r\n and the byte order mark reach the reader unchanged, and the temporary stream is closed
// before the reader opens the path.
std::vector<SourceEntry> ReadAll(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
    EditionSourceReader reader(path);
    std::vector<SourceEntry> entries;
    while (auto e = reader.next())
        entries.push_back(*std::move(e));
    return entries;
}

TEST(EditionSource, fields_unescaped_nullAndEmptyKeptApart)
{
    TemporaryFolder folder;
    const auto entries =
        ReadAll(folder / "s.tsv", std::string(EditionSourceHeader)
                                      + "\n7\ta\\tb\\nc\\\\d\t\\N\t\\\\N\t\n-3\t\\N\t\\n\tx<br>\\r\\ny\tx.gif\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].line, 2u);
    EXPECT_EQ(entries[0].number, 7);
    EXPECT_EQ(entries[0].title, "a\tb\nc\\d");
    EXPECT_EQ(entries[0].summary, std::nullopt);
    EXPECT_EQ(entries[0].content, "\\N"); // an escaped backslash, then N: text, not NULL
    EXPECT_EQ(entries[0].picture, "");
    EXPECT_EQ(entries[1].number, -3);
    EXPECT_EQ(entries[1].title, std::nullopt);
    EXPECT_EQ(entries[1].summary, "\n");
    EXPECT_EQ(entries[1].content, "x<br>\r\ny");
    EXPECT_EQ(entries[1].picture, "x.gif");
}

TEST(EditionSource, windowsLineEndingsAndByteOrderMark_areAccepted)
{
    TemporaryFolder folder;
    const auto entries = ReadAll(folder / "s.tsv", "\xEF\xBB\xBF" + std::string(EditionSourceHeader)
                                                       + "\r\n1\t合谷 Hégǔ\t\t\tLI4.jpg\r\n");
    ASSERT_EQ(entries.size(), 1u);
    // A carriage return left on the line would show up here, at the end of the last field.
    EXPECT_EQ(entries[0].picture, "LI4.jpg");
}

TEST(EditionSource, titleOfExactly50Characters_isAccepted)
{
    TemporaryFolder folder;
    std::string title;
    // The limit counts characters, not bytes: 50 times 穴 is 150 bytes of UTF-8.
    for (int i = 0; i < 50; ++i)
        title += "穴";
    const auto entries = ReadAll(folder / "s.tsv", std::string(EditionSourceHeader) + "\n1\t" + title + "\t\t\t\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, title);
}

TEST(EditionSource, blankLine_isAWrongFieldCount)
{
    TemporaryFolder folder;
    // An empty line is not skipped; it counts as a line with too few fields.
    EXPECT_THROW(ReadAll(folder / "s.tsv", std::string(EditionSourceHeader) + "\n1\ta\t\t\t\n\n2\tb\t\t\t\n"),
                 SourceError);
}

TEST(EditionSource, lineOverTheLimit_isAnErrorNamingFileAndLine)
{
    TemporaryFolder folder;
    const auto path = folder / "s.tsv";
    std::ofstream(path, std::ios::binary)
        << EditionSourceHeader << "\n1\tab\t\t\t\n2\t" << std::string(100, 'x') << "\t\t\t\n";
    EditionSourceReader reader(path, 64);
    EXPECT_TRUE(reader.next());
    try {
        reader.next();
        FAIL() << "a line of 105 bytes read under a limit of 64";
    } catch (const SourceError &e) {
        EXPECT_NE(std::string(e.what()).find(path.string() + ":3:"), std::string::npos) << e.what();
    }
}

TEST(EditionSource, lineAtTheLimit_isRead)
{
    TemporaryFolder folder;
    const auto path = folder / "s.tsv";
    // 3 + 59 + 2 bytes make exactly 64, so the line break does not count towards the limit. The
    // x's stand in the summary because a title may not exceed 50 characters.
    const std::string line = "1\t\t" + std::string(59, 'x') + "\t\t"; // 64 bytes
    std::ofstream(path, std::ios::binary) << EditionSourceHeader << "\n" << line << "\n";
    EditionSourceReader reader(path, 64);
    const auto entry = reader.next();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->summary, std::string(59, 'x'));
}

} // namespace

} // namespace orvessa::edition
