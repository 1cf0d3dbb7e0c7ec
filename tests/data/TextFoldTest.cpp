#include "data/TextFold.h"
#include "data/Utf8.h"

#include <gtest/gtest.h>

namespace orvessa::data {
namespace {

struct FoldCase {
    const char *text;
    const char *expected;
};

class TextFoldCases : public testing::TestWithParam<FoldCase> {};

TEST_P(TextFoldCases, folded_givesExpected)
{
    EXPECT_EQ(folded(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextFoldCases,
    testing::Values(
        FoldCase{"", ""},
        FoldCase{"ABC xyz 123", "abc xyz 123"},
        FoldCase{"合谷 Hégǔ", "合谷 hegu"},
        FoldCase{"lǜ Lǚ LǗ lǘ", "lu lu lu lu"},
        FoldCase{"Ａｂ１％＿", "ab1%_"},
        FoldCase{"合\u3000谷", "合 谷"},
        FoldCase{"e\u0301", "e"},                 // decomposed form
        FoldCase{"ẞ Σς ΑΒΓ", "ß σσ αβγ"},          // simple folding: no "ss"
        FoldCase{"ДЖ Ǆ", "дж ǆ"},
        FoldCase{"Ⱥ", "ⱥ"},                         // grows from two bytes to three
        FoldCase{"Å", "a"},                         // U+212B ANGSTROM SIGN
        FoldCase{"Łódź Ørsted", "lodz orsted"},
        FoldCase{"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"}, // Deseret: outside the BMP
        FoldCase{"穴位，编号", "穴位,编号"}));

TEST(TextFold, invalidBytes_keptAsTheyStand)
{
    const std::string bad = "A\xFF\xC3\xE4\xBD";  // stray byte, cut sequences
    EXPECT_EQ(folded(bad), "a\xFF\xC3\xE4\xBD");
    EXPECT_EQ(folded("\xED\xA0\x80"), "\xED\xA0\x80");  // an encoded surrogate is no character
}

TEST(TextFold, foldingTwice_changesNothing)
{
    std::string all;
    for (char32_t cp = 0x20; cp < 0x3000; ++cp) {
        char bytes[4];
        all.append(bytes, encodeUtf8(cp, bytes));
    }
    const std::string once = folded(all);
    EXPECT_EQ(folded(once), once);
}

TEST(TextFold, utf8CharLength_countsWholeCharacters)
{
    EXPECT_EQ(utf8CharLength("a"), 1u);
    EXPECT_EQ(utf8CharLength("é"), 2u);
    EXPECT_EQ(utf8CharLength("谷"), 3u);
    EXPECT_EQ(utf8CharLength("\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(utf8CharLength("\xE8\xB0"), 1u);  // cut short
}

} // namespace
} // namespace orvessa::data
