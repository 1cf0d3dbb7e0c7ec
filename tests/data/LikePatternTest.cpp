#include "LikePattern.h"

#include <gtest/gtest.h>

#include <string>

namespace orvessa::data {
namespace {

struct LikeCase {
    std::string pattern;
    std::string value;
    bool matches;
};

void PrintTo(const LikeCase &c, std::ostream *os)
{
    *os << '"' << c.pattern << "\" vs \"" << c.value << '"';
}

class LikeCases : public testing::TestWithParam<LikeCase> {};

TEST_P(LikeCases, matches_followsLikeRules)
{
    EXPECT_EQ(LikePattern(GetParam().pattern).matches(GetParam().value), GetParam().matches);
}

const std::string LongKeyword(10000, 'k');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, LikeCases,
    testing::Values(
        // wildcards
        LikeCase{"%谷%", "合谷 Hégǔ", true},
        LikeCase{"%谷%", "太冲 Tàichōng", false},
        LikeCase{"合%", "合谷", true},
        LikeCase{"%合", "合谷", false},
        LikeCase{"%谷", "合谷", true},
        LikeCase{"合谷", "合谷", true},
        LikeCase{"合谷", "合谷穴", false},
        LikeCase{"合_", "合谷", true},              // `_` is one character, not one byte
        LikeCase{"合__", "合谷", false},
        LikeCase{"_", "", false},
        LikeCase{"%_%", "", false},
        LikeCase{"%_%", "谷", true},
        LikeCase{"%", "", true},
        LikeCase{"", "", true},
        LikeCase{"", "a", false},
        LikeCase{"%%", "", true},
        LikeCase{"%%", "任意", true},
        LikeCase{"a%b%c", "abc", true},
        LikeCase{"a%b%c", "acb", false},
        LikeCase{"a%b%c", "aXbYbZc", true},
        LikeCase{"%a_c%", "xxabcxx", true},
        LikeCase{"%a_c%", "xxacxx", false},
        LikeCase{"%ab%ab%", "abab", true},
        LikeCase{"%ab%ab%", "aba", false},
        LikeCase{"a%a", "a", false},                // prefix and suffix may not overlap
        LikeCase{"%_谷", "合谷", true},
        LikeCase{"%__谷", "合谷", false},
        // quotes and SQL are ordinary characters
        LikeCase{"%'%", "it's", true},
        LikeCase{"%'; drop table data; --%", "x'; drop table data; --y", true},
        LikeCase{"%'; drop table data; --%", "合谷", false},
        // case, width and tone marks
        LikeCase{"%hegu%", "合谷 Hégǔ", true},
        LikeCase{"%HÉGǓ%", "合谷 hegu", true},
        LikeCase{"%lu%", "lǜ", true},
        LikeCase{"%ＡＢ%", "xaby", true},
        LikeCase{"%ab%", "ｘＡＢｙ", true},
        LikeCase{"%合 谷%", "合\u3000谷", true},
        LikeCase{"%σ%", "ΟΔΟΣ", true},
        LikeCase{"%ǆ%", "Ǆ", true},
        // traditional characters, on either side, and codes in any case
        LikeCase{"%頭痛%", "【主治】头痛，眩晕", true},
        LikeCase{"%头痛%", "【主治】頭痛，眩暈", true},
        LikeCase{"%魚際%", "鱼际 Yújì LU10", true},
        LikeCase{"%足三裏%", "足三里 Zúsānlǐ ST36", true},
        LikeCase{"%足三裏%", "足三间", false},
        LikeCase{"%li4%", "合谷 Hégǔ LI4", true},
        LikeCase{"%ex-hn3%", "印堂 Yìntáng EX-HN3", true},
        LikeCase{"%魚_%", "鱼际", true},              // `_` is one folded character
        // a full-width percent is a literal, not a wildcard
        LikeCase{"％", "anything", false},
        LikeCase{"a％", "a%", true},
        // long keywords
        LikeCase{"%" + LongKeyword + "%", "k", false},
        LikeCase{"%" + LongKeyword + "%", "x" + LongKeyword + "y", true}));
// clang-format on

TEST(LikePattern, escape_makesWildcardsLiteral)
{
    const LikePattern percent("100\\%", "\\");
    EXPECT_TRUE(percent.matches("100%"));
    EXPECT_FALSE(percent.matches("1000"));
    const LikePattern underscore("a\\_b", "\\");
    EXPECT_TRUE(underscore.matches("a_b"));
    EXPECT_FALSE(underscore.matches("axb"));
    EXPECT_TRUE(LikePattern("a\\\\", "\\").matches("a\\"));
    EXPECT_TRUE(LikePattern("%谷%%", "谷").matches("合%"));
}

TEST(LikePattern, loneEscapeAtEnd_neverMatches)
{
    const LikePattern pattern("abc\\", "\\");
    EXPECT_FALSE(pattern.matches("abc\\"));
    EXPECT_FALSE(pattern.matches("abc"));
}

TEST(LikePattern, matchesFolded_takesValueAsFolded)
{
    const LikePattern pattern("%HEGU%");
    EXPECT_TRUE(pattern.matchesFolded("合谷 hegu"));
    EXPECT_FALSE(pattern.matchesFolded("合谷 Hégǔ")); // not folded: no match
}

TEST(LikePattern, invalidUtf8_matchesBytewise)
{
    EXPECT_TRUE(LikePattern("%\xFF%").matches("a\xFF"
                                              "b"));
    EXPECT_TRUE(LikePattern("a_b").matches("a\xFF"
                                           "b"));
}

} // namespace
} // namespace orvessa::data
