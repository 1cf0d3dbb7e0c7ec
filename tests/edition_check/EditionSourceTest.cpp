#include "EditionSource.h"

#include <gtest/gtest.h>

namespace {

const std::string Header = "编号\t标题\t内容1\t内容2\t图片\n";

TEST(EditionSource, parse_escapesAndNull)
{
    const EditionSource source = ParseEditionSource(Header + "1\t合谷 Hégǔ\ta\\tb\\nc\\\\d\t\\N\tLI4.jpg\n");
    ASSERT_TRUE(source.problems.empty()) << source.problems.front();
    ASSERT_EQ(source.entries.size(), 1u);
    const SourceEntry &entry = source.entries[0];
    EXPECT_EQ(entry.line, 2);
    EXPECT_EQ(*entry.fields[1], QStringLiteral("合谷 Hégǔ"));
    EXPECT_EQ(*entry.fields[2], QStringLiteral("a\tb\nc\\d"));
    EXPECT_FALSE(entry.fields[3].has_value());
    EXPECT_EQ(*entry.fields[4], QStringLiteral("LI4.jpg"));
}

TEST(EditionSource, parse_faultyLines_eachReportedTheRestKept)
{
    const EditionSource source = ParseEditionSource(Header +
                                                    "1\ta\tb\tc\n"               // four fields
                                                    "2\ta\tb\\x\tc\td\n"         // unknown escape
                                                    "3\ta\tb\tc\td\\\n"          // lone backslash
                                                    "4\ta\tb\tc\td\r\n"          // CRLF
                                                    "5\ta\t\\\\N\tc\td\n");      // an escaped backslash, then N: text
    ASSERT_EQ(source.problems.size(), 4u);
    EXPECT_EQ(source.problems[0], "line 2: 4 fields, not 5");
    EXPECT_EQ(source.problems[1], "line 3: 内容1: unknown escape \\x");
    EXPECT_EQ(source.problems[2], "line 4: 图片: a lone \\ at the end");
    EXPECT_NE(source.problems[3].find("line 5: a carriage return"), std::string::npos);
    ASSERT_EQ(source.entries.size(), 1u);
    EXPECT_EQ(*source.entries[0].fields[2], QStringLiteral("\\N"));
}

TEST(EditionSource, parse_otherHeaderOrNothing_reported)
{
    for (const std::string &text : {std::string(), std::string("编号\t标题\n1\t2\n"), "\xEF\xBB\xBF" + Header}) {
        const EditionSource source = ParseEditionSource(text);
        ASSERT_EQ(source.problems.size(), 1u) << text;
        EXPECT_NE(source.problems[0].find("line 1: the header"), std::string::npos);
        EXPECT_TRUE(source.entries.empty());
    }
}

TEST(EditionSource, read_missingFile_oneProblem)
{
    const EditionSource source = ReadEditionSource(QStringLiteral("no/such/edition.tsv"));
    ASSERT_EQ(source.problems.size(), 1u);
    EXPECT_NE(source.problems[0].find("cannot read no/such/edition.tsv"), std::string::npos);
}

} // namespace
