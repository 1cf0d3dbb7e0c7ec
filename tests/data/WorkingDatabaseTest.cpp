// The query engine under the connection: the working table as SQLite sees it
// and LIKE as registered there, over a table made in memory.
#include "SqliteStatement.h"
#include "WorkingDatabase.h"
#include "orvessa/data/Connection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvessa::data {
namespace {

WorkingTable makeTable(const std::vector<std::optional<std::string>> &titles)
{
    WorkingTable table("data", {{"编号", "INTEGER", ValueType::Integer}, {"标题", "TEXT(50)", ValueType::Text}});
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::size_t row = table.addRow();
        table.setInteger(row, 0, static_cast<std::int64_t>(i + 1));
        if (titles[i])
            table.setText(row, 1, *titles[i]);
    }
    return table;
}

// Numbers of the rows whose title matches, in row order.
std::vector<int> search(const WorkingDatabase &db, const std::string &pattern,
                        const std::string &sql = "Select * from data where 标题 like ?")
{
    SqliteStatement statement(db.sqlite(), sql);
    statement.bindText(1, pattern);
    std::vector<int> found;
    while (statement.step())
        found.push_back(static_cast<int>(statement.integer(0)));
    return found;
}

struct SqlLikeCase {
    std::string pattern;
    std::vector<int> found;
};

class SqlLikeCases : public testing::TestWithParam<SqlLikeCase> {};

const std::vector<std::optional<std::string>> Titles = {
    "合谷 Hégǔ",               // 1
    "曲池 Qūchí",              // 2
    std::nullopt,              // 3
    "",                        // 4
    "足三里 Zúsānlǐ",          // 5
    "it's 50% off_",           // 6
    "ＡＢＣ 全角",             // 7
    "x'; drop table data; --", // 8
    "律 lǜ",                   // 9
};

TEST_P(SqlLikeCases, whereLike_findsRowsInOrder)
{
    const WorkingDatabase db(makeTable(Titles));
    EXPECT_EQ(search(db, GetParam().pattern), GetParam().found) << GetParam().pattern;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, SqlLikeCases,
    testing::Values(SqlLikeCase{"%谷%", {1}},
                    SqlLikeCase{"%hegu%", {1}},
                    SqlLikeCase{"%HEGU%", {1}},
                    SqlLikeCase{"%lu%", {9}},
                    SqlLikeCase{"%qu%", {2}},
                    SqlLikeCase{"%abc%", {7}},
                    SqlLikeCase{"%ａｂｃ%", {7}},
                    SqlLikeCase{"%%", {1, 2, 4, 5, 6, 7, 8, 9}},  // every non-NULL value
                    SqlLikeCase{"", {4}},
                    SqlLikeCase{"%'%", {6, 8}},
                    SqlLikeCase{"%50%%", {6}},
                    SqlLikeCase{"%0_ %", {6}},
                    SqlLikeCase{"%'; drop table data; --%", {8}},
                    SqlLikeCase{"'; drop table data; --", {}},
                    SqlLikeCase{"__ %", {1, 2}},
                    SqlLikeCase{"%" + std::string(10000, 'x') + "%", {}}));
// clang-format on

TEST(WorkingDatabase, fuzzyQuery_comparesBothColumnsWithOnePattern)
{
    WorkingTable table("data", {{"标题", "TEXT(50)", ValueType::Text}, {"内容1", "MEMO", ValueType::Text}});
    for (const auto &[title, text] : std::vector<std::pair<std::string, std::string>>{
             {"合谷", "手阳明大肠经"}, {"曲池", "合穴"}, {"太冲", "足厥阴肝经"}}) {
        const std::size_t row = table.addRow();
        table.setText(row, 0, title);
        table.setText(row, 1, text);
    }
    const WorkingDatabase db(std::move(table));
    SqliteStatement statement(db.sqlite(), "Select * from data where 标题 like ? or 内容1 like ?");
    statement.bindText(1, "%合%");
    statement.bindText(2, "%合%");
    std::vector<std::string> found;
    while (statement.step())
        found.emplace_back(statement.bytes(0));
    EXPECT_EQ(found, (std::vector<std::string>{"合谷", "曲池"}));
}

TEST(WorkingDatabase, likeOnValuesNotStored_foldsThemOnTheSpot)
{
    const WorkingDatabase db(makeTable(Titles));
    EXPECT_EQ(search(db, "%hegu%", "Select * from data where upper(标题) like ?"), std::vector<int>{1});
    EXPECT_EQ(search(db, "%1%", "Select * from data where 编号 like ?"), std::vector<int>{1});
}

TEST(WorkingDatabase, likeWithEscape_takesWildcardsLiterally)
{
    const WorkingDatabase db(makeTable(Titles));
    EXPECT_EQ(search(db, "%0!%%", "Select * from data where 标题 like ? escape '!'"), std::vector<int>{6});
    EXPECT_THROW(search(db, "%", "Select * from data where 标题 like ? escape '!!'"), Error);
}

TEST(WorkingDatabase, selectStar_keepsColumnsAndDeclaredTypes)
{
    const WorkingDatabase db(makeTable(Titles));
    SqliteStatement statement(db.sqlite(), "Select * from data");
    ASSERT_EQ(statement.columnCount(), 2);
    EXPECT_EQ(statement.columnName(0), "编号");
    EXPECT_EQ(statement.columnName(1), "标题");
    EXPECT_EQ(statement.declaredType(1), "TEXT(50)");
}

TEST(WorkingDatabase, writingStatements_areRefused)
{
    const WorkingDatabase db(makeTable(Titles));
    EXPECT_THROW(SqliteStatement(db.sqlite(), "delete from data").step(), Error);
    EXPECT_THROW(SqliteStatement(db.sqlite(), "attach 'x.db' as x").step(), Error);
    EXPECT_THROW(SqliteStatement(db.sqlite(), "select 1; select 2"), Error);
}

// SQLite names columns without regard to ASCII case; such a table is
// refused as damage, and the database half made is closed (ASan's leak check).
TEST(WorkingDatabase, columnsSqliteTakesForOne_areRefusedAsDamage)
{
    WorkingTable table("data", {{"Name", "TEXT", ValueType::Text}, {"NAME", "TEXT", ValueType::Text}});
    try {
        const WorkingDatabase db(std::move(table));
        FAIL() << "the table was taken";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), Error::Kind::Damaged);
        EXPECT_NE(std::string(e.what()).find("表“data”无法载入"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace orvessa::data
