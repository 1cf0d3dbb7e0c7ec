// The cleaned keyword, the bound pattern, the status text and the query of
// each search mode.

#include "KeywordSearch.h"
#include "TextCase.h"

#include <gtest/gtest.h>

using namespace orvessa::app;

namespace {

TEST(SearchPattern, removesOnlyXueStarAndAsciiBlank)
{
    const TextCase cases[] = {
        {"合谷", "%合谷%"},
        {"合谷穴", "%合谷%"},
        {"穴*穴", "%%"},
        {"   ", "%%"},
        {"合谷 Hégǔ", "%合谷Hégǔ%"},
        {" *穴合 * 谷穴* ", "%合谷%"},
        {"50%_", "%50%_%"},                 // wildcards stay wildcards
        {"合\u3000谷\t", "%合\u3000谷\t%"}, // full-width blank and tab stay
        {"O'Neil\"", "%O'Neil\"%"},
        {"'; drop table data; --", "%';droptabledata;--%"},
        {"?", "%?%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SearchPattern(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected)) << c.given;
}

TEST(SearchPattern, longKeywordIsKeptWhole)
{
    const QString typed(10000, QChar(u'谷'));
    EXPECT_EQ(SearchPattern(typed), u'%' + typed + u'%');
}

TEST(SearchStatusText, repeatsTheTextAsTyped)
{
    EXPECT_EQ(SearchStatusText(QStringLiteral("合谷"), 3), QStringLiteral("关于合谷的信息,共搜索到3条"));
    EXPECT_EQ(SearchStatusText(QStringLiteral(" 穴*"), 0), QStringLiteral("关于 穴*的信息,共搜索到0条"));
    EXPECT_EQ(SearchStatusText(QStringLiteral("x"), 50000), QStringLiteral("关于x的信息,共搜索到50000条"));
}

TEST(SearchQueryFor, exactSearchesTheTitle_fuzzyAlsoTheShortText)
{
    const SearchQuery exact = SearchQueryFor(QStringLiteral("精确"));
    EXPECT_STREQ(exact.text, "Select * from data where 标题 like ?");
    EXPECT_EQ(exact.parameterCount, 1);
    const SearchQuery fuzzy = SearchQueryFor(QStringLiteral("模糊"));
    EXPECT_STREQ(fuzzy.text, "Select * from data where 标题 like ? or 内容1 like ?");
    EXPECT_EQ(fuzzy.parameterCount, 2);
}

} // namespace
