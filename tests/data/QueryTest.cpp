// The connection and query as the window uses them, over databases made by
// the edition tool.
#include "orvessa/data/Connection.h"
#include "orvessa/data/Query.h"

#include "AccessFixtures.h"
#include "EditionFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

namespace orvessa::data {
namespace {

using testing::connectionStringFor;
using testing::editionFixture;
using testing::TemporaryFolder;

const char AllColumns[] = "Select * from data";
const char ListQueryText[] = "Select 编号,标题,内容1,内容2,图片 from data";
const char ExactSearchText[] = "Select * from data where 标题 like ?";
const char FuzzySearchText[] = "Select * from data where 标题 like ? or 内容1 like ?";

// Set query text the way the window does: close, clear, add one line.
void setText(Query &query, const std::string &line)
{
    query.close();
    query.clearText();
    query.addText(line);
}

std::vector<std::string> column(Query &query, int field)
{
    std::vector<std::string> values;
    for (int row = 0; row < query.recordCount(); ++row)
        values.push_back(query.value(row, field).value_or("NULL"));
    return values;
}

std::vector<std::string> fieldNames(const Query &query)
{
    std::vector<std::string> names;
    for (int field = 0; field < query.fieldCount(); ++field)
        names.push_back(query.fieldName(field));
    return names;
}

Error::Kind failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return Error::Kind::QueryClosed;
}

class QueryOn : public ::testing::Test {
protected:
    void connectTo(const char *fixture)
    {
        connection.setConnectionString(connectionStringFor(editionFixture(fixture)));
    }
    // Opens `text` with every parameter set to `pattern`.
    void openSearch(const std::string &text, const std::string &pattern, int parameters)
    {
        setText(query, text);
        for (int i = 0; i < parameters; ++i)
            query.setParameter(i, pattern);
        query.open();
    }

    Connection connection;
    Query query{connection};
};

const std::vector<std::string> SmallTitles = {"合谷 Hégǔ",   "足三里 Zúsānlǐ", "内关 Nèiguān",
                                              "百会 Bǎihuì", "关元 Guānyuán",  "印堂 Yìntáng"};
const std::vector<std::string> ColumnNames = {"编号", "标题", "内容1", "内容2", "图片"};

TEST_F(QueryOn, open_listQuery_givesColumnsAndRowsInOrder)
{
    connectTo("small.mdb");
    EXPECT_FALSE(connection.connected()); // opens with the first query
    for (const char *text : {ListQueryText, AllColumns}) {
        setText(query, text);
        query.open();
        EXPECT_TRUE(connection.connected());
        EXPECT_EQ(fieldNames(query), ColumnNames);
        EXPECT_EQ(query.recordCount(), 6);
        EXPECT_FALSE(query.eof());
        EXPECT_EQ(query.currentRow(), 0);
        EXPECT_EQ(column(query, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
        EXPECT_EQ(column(query, 1), SmallTitles);
        EXPECT_EQ(query.fieldAsText(4), "LI4.jpg");
        EXPECT_EQ(query.fieldAsText(3).substr(0, 16), "E02A0A96B4218B58");
    }
    setText(query, "Select 图片, 标题 from data");
    query.open();
    EXPECT_EQ(fieldNames(query), (std::vector<std::string>{"图片", "标题"})); // rebuilt at open
}

TEST_F(QueryOn, open_emptyTable_isAtEndOfData)
{
    connectTo("empty.mdb");
    setText(query, AllColumns);
    query.open();
    EXPECT_EQ(query.recordCount(), 0);
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.currentRow(), -1);
    EXPECT_EQ(fieldNames(query), ColumnNames);
    query.moveBy(1);
    query.moveBy(-1);
    EXPECT_EQ(query.currentRow(), -1);
    EXPECT_EQ(failureOf([&] { query.fieldAsText(0); }), Error::Kind::NoCurrentRow);
}

TEST_F(QueryOn, moveBy_staysPutAtEitherEnd)
{
    connectTo("small.mdb");
    std::vector<int> moves;
    Query::Observer observer;
    observer.currentRowChanged = [&](int row) { moves.push_back(row); };
    query.setObserver(observer);
    setText(query, AllColumns);
    query.open();
    query.moveBy(-1);
    EXPECT_EQ(query.currentRow(), 0);
    query.moveBy(1);
    EXPECT_EQ(query.fieldAsText(1), "足三里 Zúsānlǐ");
    for (int i = 0; i < 10; ++i)
        query.moveBy(1);
    EXPECT_EQ(query.currentRow(), 5);
    query.moveBy(-1);
    EXPECT_EQ(query.currentRow(), 4);
    EXPECT_EQ(moves, (std::vector<int>{1, 2, 3, 4, 5, 4})); // only real moves are told
}

TEST_F(QueryOn, nullFields_readAsEmptyText)
{
    connectTo("nulls.mdb");
    setText(query, ListQueryText);
    query.open();
    ASSERT_EQ(query.recordCount(), 5);
    for (int field = 1; field <= 4; ++field) {
        EXPECT_EQ(query.value(0, field), std::nullopt);
        EXPECT_EQ(query.fieldAsText(field), "");
        EXPECT_EQ(query.value(1, field), std::optional<std::string>("")); // empty, not NULL
    }
    EXPECT_EQ(column(query, 1), (std::vector<std::string>{"NULL", "", "空值 Kōngzhí", "NULL", "空 Kōng"}));
    EXPECT_EQ(column(query, 4), (std::vector<std::string>{"NULL", "", "NULL", "", "NU5.jpg"}));
}

TEST_F(QueryOn, longMemo_comesOutWhole)
{
    connectTo("long.mdb");
    setText(query, AllColumns);
    query.open();
    ASSERT_EQ(query.recordCount(), 2);
    const std::string text = query.fieldAsText(2);
    std::size_t characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_EQ(characters, 1000000u);
    EXPECT_EQ(query.value(1, 1), std::optional<std::string>("短文 Duǎnwén"));
}

struct SearchCase {
    const char *text;
    int parameters;
    std::string pattern;
    std::vector<std::string> numbers; // 编号 of the rows found, in order
};

class Searches : public QueryOn, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Searches, searchQuery_findsRowsInTableOrder)
{
    connectTo("small.mdb");
    openSearch(GetParam().text, GetParam().pattern, GetParam().parameters);
    EXPECT_EQ(column(query, 0), GetParam().numbers);
    EXPECT_EQ(query.eof(), GetParam().numbers.empty());
    EXPECT_EQ(query.text(), GetParam().text); // the keyword never enters the text
}

INSTANTIATE_TEST_SUITE_P(Table, Searches,
                         ::testing::Values(SearchCase{ExactSearchText, 1, "%合谷%", {"1"}},
                                           SearchCase{ExactSearchText, 1, "%hegu%", {"1"}},
                                           SearchCase{ExactSearchText, 1, "%ＨＥＧＵ%", {"1"}},
                                           SearchCase{ExactSearchText, 1, "%guan%", {"3", "5"}},
                                           SearchCase{ExactSearchText, 1, "%%", {"1", "2", "3", "4", "5", "6"}},
                                           SearchCase{ExactSearchText, 1, "%头痛%", {}},
                                           SearchCase{FuzzySearchText, 2, "%头痛%", {"1", "3", "4", "6"}}, // 3: 偏头痛
                                           SearchCase{FuzzySearchText, 2, "%合%", {"1"}},
                                           SearchCase{ExactSearchText, 1, "%'%", {}},
                                           SearchCase{ExactSearchText, 1, "%'; drop table data; --%", {}},
                                           SearchCase{ExactSearchText, 1, "%" + std::string(10000, 'x') + "%", {}},
                                           SearchCase{ExactSearchText, 1, "%_ _%", {"1", "2", "3", "4", "5", "6"}}));

TEST_F(QueryOn, search_onNulls_neverMatchesNull)
{
    connectTo("nulls.mdb");
    openSearch(ExactSearchText, "%%", 1);
    EXPECT_EQ(column(query, 0), (std::vector<std::string>{"2", "3", "5"}));
    openSearch(FuzzySearchText, "%%", 2);
    EXPECT_EQ(column(query, 0), (std::vector<std::string>{"2", "3", "4", "5"}));
}

TEST_F(QueryOn, parameters_mustMatchThePlaceholders)
{
    connectTo("small.mdb");
    setText(query, FuzzySearchText);
    query.setParameter(0, "%合%");
    EXPECT_EQ(failureOf([&] { query.open(); }), Error::Kind::BadQuery); // second one unset
    query.setParameter(1, "%合%");
    query.setParameter(2, "%合%");
    EXPECT_EQ(failureOf([&] { query.open(); }), Error::Kind::BadQuery); // no third `?`
    setText(query, FuzzySearchText);                                    // clearing the text clears the parameters
    EXPECT_EQ(failureOf([&] { query.open(); }), Error::Kind::BadQuery);
    EXPECT_FALSE(query.isOpen());
}

TEST_F(QueryOn, badQueryText_isReported)
{
    connectTo("small.mdb");
    for (const char *text : {"Select * form data", "Select * from nothere", "", "delete from data",
                             "Select 1; Select 2", "create table x(a)"}) {
        setText(query, text);
        EXPECT_EQ(failureOf([&] { query.open(); }), Error::Kind::BadQuery) << text;
        EXPECT_FALSE(query.isOpen());
    }
}

TEST_F(QueryOn, closedQuery_refusesEveryReading)
{
    connectTo("small.mdb");
    const std::vector<std::function<void()>> readings = {
        [&] { query.recordCount(); },       [&] { query.eof(); },          [&] { query.fieldCount(); },
        [&] { query.fieldName(0); },        [&] { query.currentRow(); },   [&] { query.moveBy(1); },
        [&] { query.setCurrentRow(0); },    [&] { query.fieldAsText(0); }, [&] { query.value(0, 0); },
        [&] { query.setValue(0, 1, "x"); }, [&] { query.appendRow(); },    [&] { query.isNewRow(0); },
        [&] { query.deleteRow(0); }};
    for (const auto &reading : readings)
        EXPECT_EQ(failureOf(reading), Error::Kind::QueryClosed);
    setText(query, AllColumns);
    query.open();
    query.close();
    for (const auto &reading : readings)
        EXPECT_EQ(failureOf(reading), Error::Kind::QueryClosed);
}

TEST_F(QueryOn, observer_followsOpenCloseAndEdits)
{
    connectTo("small.mdb");
    std::vector<std::string> events;
    Query::Observer observer;
    observer.opened = [&] { events.push_back("opened"); };
    observer.closed = [&] { events.push_back("closed"); };
    observer.currentRowChanged = [&](int row) { events.push_back("row " + std::to_string(row)); };
    observer.valueChanged = [&](int row, int field) {
        events.push_back("value " + std::to_string(row) + "," + std::to_string(field));
    };
    query.setObserver(observer);
    setText(query, AllColumns);
    query.open();
    query.setCurrentRow(2);
    query.setValue(2, 1, "内关 新");
    connection.close();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "row 2", "value 2,1", "closed"}));
    EXPECT_FALSE(query.isOpen());
}

TEST_F(QueryOn, editsPosted_changeTheWorkingCopyOnly)
{
    connectTo("small.mdb");
    setText(query, AllColumns);
    query.open();
    query.setValue(0, 1, "合谷 Edited");
    query.setValue(1, 4, std::nullopt);
    EXPECT_EQ(query.fieldAsText(1), "合谷 Edited");
    EXPECT_EQ(failureOf([&] { query.setValue(0, 0, "not a number"); }), Error::Kind::BadValue);

    openSearch(ExactSearchText, "%EDITED%", 1); // later queries see the edit, folded
    EXPECT_EQ(column(query, 0), std::vector<std::string>{"1"});
    setText(query, AllColumns);
    query.open();
    EXPECT_EQ(query.value(1, 4), std::nullopt);

    connection.close(); // the file never changed
    query.open();
    EXPECT_EQ(query.fieldAsText(1), "合谷 Hégǔ");
    EXPECT_EQ(query.value(1, 4), std::optional<std::string>("ST36.jpg"));

    setText(query, "Select 标题 || '!' from data");
    query.open();
    EXPECT_EQ(failureOf([&] { query.setValue(0, 0, "x"); }), Error::Kind::BadValue);
}

// Opens `text` on a fresh query of the same connection and gives column
// `field` of every row: what a later query sees of the working copy.
std::vector<std::string> freshColumn(Connection &connection, const std::string &text, int field)
{
    Query fresh(connection);
    setText(fresh, text);
    fresh.open();
    return column(fresh, field);
}

// Rows whose texts are NULL or empty have no stored text to tell them by:
// each edit still lands on its own row.
TEST_F(QueryOn, edits_onRowsWithNullAndEmptyTexts_landOnTheirRows)
{
    connectTo("nulls.mdb");
    setText(query, ListQueryText);
    query.open();
    query.setValue(0, 1, "一 Yī");      // NULL title
    query.setValue(1, 1, "二 Èr");      // empty title
    query.setValue(3, 4, "NU4.jpg");    // empty picture
    query.setValue(2, 4, std::nullopt); // NULL stays NULL
    query.setValue(1, 2, std::nullopt); // empty becomes NULL
    EXPECT_EQ(query.value(0, 1), std::optional<std::string>("一 Yī"));
    EXPECT_EQ(freshColumn(connection, ListQueryText, 1),
              (std::vector<std::string>{"一 Yī", "二 Èr", "空值 Kōngzhí", "NULL", "空 Kōng"}));
    EXPECT_EQ(freshColumn(connection, ListQueryText, 2),
              (std::vector<std::string>{"NULL", "NULL", "NULL", "【主治】空。", ""}));
    EXPECT_EQ(freshColumn(connection, ListQueryText, 4),
              (std::vector<std::string>{"NULL", "", "NULL", "NU4.jpg", "NU5.jpg"}));
}

TEST_F(QueryOn, edits_onAQueryOfNumbersOnly_landOnTheirRows)
{
    connectTo("nulls.mdb");
    setText(query, "Select 编号 from data");
    query.open();
    query.setValue(0, 0, "10");
    query.setValue(3, 0, "40");
    EXPECT_EQ(failureOf([&] { query.setValue(1, 0, "二"); }), Error::Kind::BadValue);
    EXPECT_EQ(freshColumn(connection, AllColumns, 0), (std::vector<std::string>{"10", "2", "3", "40", "5"}));
}

TEST_F(QueryOn, edits_onASearchResult_landOnTheRowsFound)
{
    connectTo("small.mdb");
    openSearch(ExactSearchText, "%guan%", 1); // 内关 (3) and 关元 (5)
    ASSERT_EQ(column(query, 0), (std::vector<std::string>{"3", "5"}));
    query.setValue(1, 1, "关元 Edited");
    query.setValue(0, 4, "PC6.png");
    EXPECT_EQ(freshColumn(connection, AllColumns, 1),
              (std::vector<std::string>{"合谷 Hégǔ", "足三里 Zúsānlǐ", "内关 Nèiguān", "百会 Bǎihuì", "关元 Edited",
                                        "印堂 Yìntáng"}));
    EXPECT_EQ(freshColumn(connection, AllColumns, 4),
              (std::vector<std::string>{"LI4.jpg", "ST36.jpg", "PC6.png", "", "CV4.gif", "missing.gif"}));

    setText(query, "Select 图片, 编号 from data where 编号 > 2 limit 2 offset 1");
    query.open();
    ASSERT_EQ(column(query, 1), (std::vector<std::string>{"4", "5"}));
    query.setValue(0, 0, "GV20.jpg");
    EXPECT_EQ(freshColumn(connection, AllColumns, 4)[3], "GV20.jpg");
}

// Where a result row may stand for several rows of the table, for another
// row than the one last read, or for none, its fields cannot be edited.
TEST_F(QueryOn, edits_whereRowsDoNotStandForOneRowEach_areRefused)
{
    connectTo("small.mdb");
    for (const char *text :
         {"Select 标题 from data order by 编号 desc", "Select 标题 from data order by length(标题)",
          "Select distinct 标题 from data", "Select 标题 from data group by 标题", "Select max(编号), 标题 from data",
          "Select a.标题 from data a, data b where a.编号 = b.编号", "Select 标题 from (select * from data)",
          "Select 标题 from data where 编号 in (select 编号 from data)",
          "Select 标题 from data union all select 标题 from data", "Select 标题, row_number() over () from data"}) {
        setText(query, text);
        query.open();
        ASSERT_GT(query.recordCount(), 0) << text;
        const auto names = fieldNames(query);
        const int title = static_cast<int>(std::find(names.begin(), names.end(), "标题") - names.begin());
        ASSERT_LT(title, query.fieldCount()) << text;
        EXPECT_EQ(failureOf([&] { query.setValue(0, title, "改 Gǎi"); }), Error::Kind::BadValue) << text;
    }
    EXPECT_EQ(freshColumn(connection, AllColumns, 1), SmallTitles);
}

// A row added in the grid joins the working copy with its first edit,
// numbered after the largest 编号, and later queries find it; one never
// edited never reaches the copy, and the file never changes.
TEST_F(QueryOn, appendedRow_joinsTheWorkingCopyWithItsFirstEdit)
{
    connectTo("small.mdb");
    setText(query, ListQueryText);
    query.open();
    EXPECT_TRUE(query.canAppendRow());
    const int row = query.appendRow();
    EXPECT_EQ(row, 6);
    EXPECT_EQ(query.recordCount(), 7);
    EXPECT_EQ(query.currentRow(), 0);
    EXPECT_TRUE(query.isNewRow(row));
    EXPECT_FALSE(query.isNewRow(0));
    EXPECT_EQ(query.value(row, 1), std::nullopt);
    EXPECT_EQ(freshColumn(connection, ListQueryText, 1), SmallTitles);

    query.setValue(row, 1, "新穴 Xīnxué");
    EXPECT_FALSE(query.isNewRow(row));
    EXPECT_EQ(query.value(row, 0), std::optional<std::string>("7"));
    EXPECT_EQ(freshColumn(connection, ListQueryText, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    openSearch(ExactSearchText, "%新穴%", 1);
    EXPECT_EQ(column(query, 0), std::vector<std::string>{"7"});

    query.appendRow();
    setText(query, ListQueryText);
    query.open();
    EXPECT_EQ(query.recordCount(), 7);
    connection.close();
    query.open();
    EXPECT_EQ(column(query, 1), SmallTitles);
}

// A row deleted in the grid leaves the working copy; every open result
// follows it, and a row that stood for it can no longer be edited.
TEST_F(QueryOn, deletedRow_leavesTheWorkingCopy_andEveryResultFollows)
{
    connectTo("small.mdb");
    Query whole(connection);
    setText(whole, ListQueryText);
    whole.open();
    openSearch(ExactSearchText, "%guan%", 1); // 内关 (3) and 关元 (5)
    query.setCurrentRow(1);
    query.deleteRow(0);
    EXPECT_EQ(column(query, 0), std::vector<std::string>{"5"});
    EXPECT_EQ(query.currentRow(), 0);
    EXPECT_EQ(freshColumn(connection, ListQueryText, 0), (std::vector<std::string>{"1", "2", "4", "5", "6"}));

    whole.setValue(4, 1, "关元 Edited"); // after the deleted row: still its own row
    EXPECT_EQ(freshColumn(connection, ListQueryText, 1)[3], "关元 Edited");
    EXPECT_EQ(failureOf([&] { whole.setValue(2, 1, "内关 Again"); }), Error::Kind::BadValue);
    EXPECT_FALSE(whole.canDeleteRow(2));
    EXPECT_EQ(failureOf([&] { whole.deleteRow(2); }), Error::Kind::BadValue);

    query.deleteRow(query.appendRow()); // never in the copy
    EXPECT_EQ(query.recordCount(), 1);
    EXPECT_EQ(freshColumn(connection, ListQueryText, 0).size(), 5U);
    query.deleteRow(0);
    EXPECT_EQ(query.currentRow(), -1);
    EXPECT_TRUE(query.eof());
    for (const int row : {-1, 0})
        EXPECT_EQ(failureOf([&] { query.deleteRow(row); }), Error::Kind::BadQuery);

    connection.close();
    query.open();
    EXPECT_EQ(query.recordCount(), 2);
}

// Where a result row may stand for several rows of the table, or for none,
// no row can be added to it or deleted from it.
TEST_F(QueryOn, rowsAddedOrDeleted_whereRowsDoNotStandForOneRowEach_areRefused)
{
    connectTo("small.mdb");
    for (const char *text : {"Select 标题 from data order by 编号 desc", "Select distinct 标题 from data",
                             "Select max(编号) from data", "Select 标题 from data union all select 标题 from data"}) {
        setText(query, text);
        query.open();
        EXPECT_FALSE(query.canAppendRow() || query.canDeleteRow(0)) << text;
        EXPECT_EQ(failureOf([&] { query.appendRow(); }), Error::Kind::BadValue) << text;
        EXPECT_EQ(failureOf([&] { query.deleteRow(0); }), Error::Kind::BadValue) << text;
    }
    EXPECT_EQ(freshColumn(connection, AllColumns, 1), SmallTitles);
}

TEST_F(QueryOn, closeConnection_closesQueryAndReleasesFile)
{
    const TemporaryFolder folder;
    const auto path = folder.path() / "我的 数据" / "_.dll"; // blanks and Chinese characters
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(editionFixture("small.mdb"), path);
    connection.setConnectionString(connectionStringFor(path));
    setText(query, AllColumns);
    query.open();
    EXPECT_EQ(query.recordCount(), 6);
    EXPECT_EQ(failureOf([&] { connection.setConnectionString("x"); }), Error::Kind::ConnectionOpen);

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0); // in use while connected
    connection.close();
    EXPECT_FALSE(query.isOpen());
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0); // released
    ::close(fd);
}

TEST_F(QueryOn, libmdbEnvironment_changesNothing)
{
    ::setenv("MDBICONV", "ISO-8859-1", 1);
    ::setenv("MDBOPTS", "debug_row:debug_ole", 1);
    connectTo("small.mdb");
    setText(query, ListQueryText);
    query.open();
    EXPECT_EQ(fieldNames(query), ColumnNames);
    EXPECT_EQ(column(query, 1), SmallTitles);
    EXPECT_EQ(std::getenv("MDBICONV"), nullptr);
}

TEST_F(QueryOn, queryOutlivingItsConnection_staysClosed)
{
    auto owner = std::make_unique<Connection>();
    Query orphan(*owner);
    owner->setConnectionString(connectionStringFor(editionFixture("small.mdb")));
    setText(orphan, AllColumns);
    orphan.open();
    owner.reset();
    EXPECT_FALSE(orphan.isOpen());
    EXPECT_EQ(failureOf([&] { orphan.open(); }), Error::Kind::QueryClosed);
}

struct OpenFailure {
    std::string name;
    std::function<std::string(const std::filesystem::path &folder)> connectionString;
    Error::Kind kind;
};

void PrintTo(const OpenFailure &f, std::ostream *os)
{
    *os << f.name;
}

class OpenFailures : public QueryOn, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailures, open_reportsClearErrorNamingTheFile)
{
    const TemporaryFolder folder;
    const std::string text = GetParam().connectionString(folder.path());
    connection.setConnectionString(text);
    setText(query, AllColumns);
    try {
        query.open();
        FAIL() << "opened";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
        if (GetParam().kind != Error::Kind::BadConnectionString) {
            EXPECT_NE(std::string(e.what()).find(folder.path().string()), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(connection.connected());
}

std::string withFile(const std::filesystem::path &folder, const std::vector<unsigned char> &bytes)
{
    const auto path = folder / "_.dll";
    testing::writeBytes(path, bytes);
    return connectionStringFor(path);
}

std::vector<unsigned char> smallCutTo(std::size_t size)
{
    auto bytes = testing::readBytes(editionFixture("small.mdb"));
    bytes.resize(size);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenFailures,
    ::testing::Values(
        OpenFailure{"missingFile", [](const auto &folder) { return connectionStringFor(folder / "none.mdb"); },
                    Error::Kind::MissingFile},
        OpenFailure{"folder", [](const auto &folder) { return connectionStringFor(folder); },
                    Error::Kind::UnreadableFile},
        OpenFailure{"textFile",
                    [](const auto &folder) {
                        const std::string text = "not a database\n";
                        return withFile(folder, {text.begin(), text.end()});
                    },
                    Error::Kind::NotJet4},
        OpenFailure{"emptyFile", [](const auto &folder) { return withFile(folder, {}); }, Error::Kind::NotJet4},
        OpenFailure{"truncatedMidPage", [](const auto &folder) { return withFile(folder, smallCutTo(50000)); },
                    Error::Kind::Damaged},
        OpenFailure{"truncatedAtPage", [](const auto &folder) { return withFile(folder, smallCutTo(8 * 4096)); },
                    Error::Kind::Damaged},
        OpenFailure{"unknownProvider", [](const auto &) { return std::string("Provider=SQLOLEDB;Data Source=/x.mdb"); },
                    Error::Kind::BadConnectionString}));

TEST_F(QueryOn, foreignAccessDatabase_hasNoDataTable)
{
    ORVESSA_REQUIRE_ACCESS_FIXTURES();
    connection.setConnectionString(connectionStringFor(testing::accessFixture("V2000-test.mdb")));
    setText(query, AllColumns);
    EXPECT_EQ(failureOf([&] { query.open(); }), Error::Kind::NoDataTable);
}

// Our own files, bytes flipped anywhere: a table or an Error, never a crash
// (the sanitizer build runs this too).
TEST_F(QueryOn, flippedBytes_neverCrash)
{
    const TemporaryFolder folder;
    const auto original = testing::readBytes(editionFixture("small.mdb"));
    const auto path = folder.path() / "_.dll";
    connection.setConnectionString(connectionStringFor(path));
    std::mt19937 random(375);
    std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
    std::uniform_int_distribution<int> flips(1, 6);
    int refused = 0;
    for (int trial = 0; trial < 150; ++trial) {
        auto bytes = original;
        for (int n = flips(random); n > 0; --n)
            bytes[position(random)] ^= static_cast<unsigned char>(1 << (trial % 8));
        testing::writeBytes(path, bytes);
        setText(query, AllColumns);
        try {
            query.open();
            for (int row = 0; row < query.recordCount(); ++row)
                query.value(row, 2);
        } catch (const Error &) {
            ++refused;
        }
        connection.close();
    }
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace orvessa::data
