// The databases the writer makes, read back by peers we did not write:
// mdbtools (its commands, and libmdb where the commands cap values) and
// mdb-reader. mdbtools shows NULL and empty text alike and turns characters
// outside the BMP into "??": those cases are compared with mdb-reader only.

#include "ExpectedRows.h"
#include "PeerReaders.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>

namespace orvessa::jet4 {

using orvessa::testing::TemporaryFolder;

namespace {

constexpr char EntryColumnsJson[] =
    R"([{"name":"编号","type":"long","size":4},{"name":"标题","type":"text","size":100},)"
    R"({"name":"内容1","type":"memo","size":0},{"name":"内容2","type":"memo","size":0},)"
    R"({"name":"图片","type":"text","size":100}])";

std::string Repeat(std::string_view unit, std::size_t times)
{
    std::string s;
    s.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

EntryRow TypicalEntry(std::int32_t number)
{
    const std::string n = std::to_string(number);
    return {number, "条目" + n + " Tiáomù", "【主治】头痛，目赤肿痛。" + n, "E02A0A96B4218B58" + n, "P" + n + ".jpg"};
}

void ExpectMdbReaderShows(const std::filesystem::path &db, const std::vector<EntryRow> &rows)
{
    const auto lines = peers::LinesByMdbReader(db, "data");
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(lines[0], EntryColumnsJson);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(lines[i + 1], expected::JsonLine(rows[i])) << "row " << i;
}

void ExpectMdbExportShows(const std::filesystem::path &db, const std::vector<EntryRow> &rows)
{
    const auto exported = peers::RowsByMdbExport(db, "data");
    ASSERT_EQ(exported.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(exported[i], expected::MdbtoolsFields(rows[i])) << "row " << i;
}

class EditionWriter : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::filesystem::path db = folder / "edition.mdb";
};

TEST_F(EditionWriter, tableData_hasItsChineseColumnsInOrder_andTheNonUniqueIndexId)
{
    expected::WriteEdition(db, {TypicalEntry(1)});
    ExpectMdbReaderShows(db, {TypicalEntry(1)});

    const std::string schema = peers::SchemaByMdbSchema(db);
    std::size_t at = schema.find("\"data\"\n (");
    ASSERT_NE(at, std::string::npos) << schema;
    for (const char *column : {"\"编号\"", "\"标题\"", "\"内容1\"", "\"内容2\"", "\"图片\""}) {
        const std::size_t next = schema.find(column, at);
        ASSERT_NE(next, std::string::npos) << column << " after position " << at << " in\n" << schema;
        at = next;
    }
    EXPECT_NE(schema.find("CREATE INDEX \"data_id_idx\" ON \"data\" (\"编号\");"), std::string::npos) << schema;
    EXPECT_EQ(schema.find("UNIQUE"), std::string::npos) << schema;
    EXPECT_EQ(schema.find("PRIMARY KEY"), std::string::npos) << schema;
}

class EditionWriterRowCount : public EditionWriter, public ::testing::WithParamInterface<int> {};

TEST_P(EditionWriterRowCount, rowsReadBackValueForValue_inTheOrderWritten)
{
    // Descending numbers: the natural order is the order written, not the number's.
    std::vector<EntryRow> rows;
    for (int i = GetParam(); i >= 1; --i)
        rows.push_back(TypicalEntry(i));
    expected::WriteEdition(db, rows);
    ExpectMdbReaderShows(db, rows);
    ExpectMdbExportShows(db, rows);
}

INSTANTIATE_TEST_SUITE_P(RowCounts, EditionWriterRowCount, ::testing::Values(0, 1, 20000));

TEST_F(EditionWriter, nullAndEmptyText_keptApartInEveryNullableColumn)
{
    std::vector<EntryRow> rows{
        {1, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {2, "", "", "", ""},
        {3, "", std::nullopt, "", std::nullopt},
        {4, std::nullopt, "", std::nullopt, ""},
    };
    expected::WriteEdition(db, rows);
    ExpectMdbReaderShows(db, rows);
}

TEST_F(EditionWriter, memosOfAnyLength_storedWhole)
{
    // Inline, one long-value record, and chains of records; one-byte
    // (compressed) and two-byte characters.
    std::vector<EntryRow> rows;
    std::int32_t number = 0;
    for (const std::size_t length : {0, 1, 100, 4000, 70000, 1000000})
        rows.push_back(
            {++number, "长度 " + std::to_string(length), Repeat("a", length), Repeat("穴", length), "L.jpg"});
    expected::WriteEdition(db, rows);
    ExpectMdbReaderShows(db, rows);

    const auto byLibmdb = peers::EntriesByLibmdb(db);
    ASSERT_EQ(byLibmdb.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(byLibmdb[i], expected::MdbtoolsFields(rows[i])) << "row " << i;

    // mdb-export binds 200,000 bytes a value: compare what it can show whole.
    const auto exported = peers::RowsByMdbExport(db, "data");
    ASSERT_EQ(exported.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].content->size() < 200000) {
            EXPECT_EQ(exported[i], expected::MdbtoolsFields(rows[i])) << "row " << i;
        }
    }
}

TEST_F(EditionWriter, textsOfEveryForm_readBackExactly)
{
    const std::string fifty = Repeat("穴", 48) + "Hé";
    std::vector<EntryRow> rows{
        {1, fifty, "plain ASCII only", "ASCII and 中文 mixed", Repeat("p", 46) + ".jpg"},
        // Units whose low byte is 0 (一 U+4E00, Ā U+0100) cannot go in the compressed form.
        {2, "一丁 Ā", "一二三 abc 四", "\t tab, line\nbreak, back\\slash \"quoted\"", "一.gif"},
        // A leading U+FEFF must not read as the compressed-text marker.
        {3,
         "\xEF\xBB\xBF"
         "BOM first",
         "\xEF\xBB\xBF"
         "中",
         "x", "b.jpg"},
    };
    expected::WriteEdition(db, rows);
    ExpectMdbReaderShows(db, rows);
    ExpectMdbExportShows(db, rows);
}

TEST_F(EditionWriter, charactersOutsideTheBmp_inMemos)
{
    std::vector<EntryRow> rows{{1, "表情 Biǎoqíng", "😀 grin " + Repeat("𠀀", 3000), "𝄞", "e.jpg"}};
    expected::WriteEdition(db, rows);
    ExpectMdbReaderShows(db, rows);
}

// EntryRowFault finds, without writing, what append refuses, and names the
// column; a memo's limit is on its stored bytes (a letter takes one).
TEST_F(EditionWriter, valuesTheTableCannotHold_areRefused_andNothingIsWritten)
{
    const std::vector<std::tuple<const char *, EntryRow, std::size_t>> cases{
        {"title of 51 characters", {1, Repeat("穴", 51), "", "", ""}, 1},
        {"picture name of 51 characters", {1, "", "", "", Repeat("p", 47) + ".jpg"}, 4},
        {"title of 50 characters, one of them outside the BMP", {1, Repeat("穴", 49) + "😀", "", "", ""}, 1},
        {"bytes that are not UTF-8", {1, "\xC3\x28", "", "", ""}, 1},
        {"leading U+FEFF with a unit ending in 0x00", {1, "", "\xEF\xBB\xBF一", "", ""}, 2},
        {"memo of 16 MiB stored", {1, "", "", std::string((1 << 24) - 2, 'a'), ""}, 3},
    };
    for (const auto &[what, row, column] : cases) {
        SCOPED_TRACE(what);
        const auto fault = orvessa::jet4::EntryRowFault(row);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->column, column);
        EditionDatabaseWriter writer(db, 46006.5);
        EXPECT_THROW(writer.append(row), std::invalid_argument);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    const EntryRow largest{1, Repeat("穴", 50), "", std::string((1 << 24) - 3, 'a'), Repeat("p", 46) + ".jpg"};
    EXPECT_FALSE(orvessa::jet4::EntryRowFault(largest)) << "FF FE and a letter a byte: one byte below the limit";
    EditionDatabaseWriter writer(db, 46006.5);
    EXPECT_NO_THROW(writer.append(largest));
}

TEST_F(EditionWriter, runWithoutCommit_leavesNoFileBehind)
{
    {
        EditionDatabaseWriter writer(db, 46006.5);
        writer.append(TypicalEntry(1));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(EditionWriter, targetInAMissingFolder_isAnErrorNamingIt)
{
    const auto target = folder / "no-such-folder" / "x.mdb";
    try {
        EditionDatabaseWriter writer(target, 46006.5);
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(EditionWriter, catalog_holdsWhatAnEmptyAccess2000DatabaseHolds_andTableData)
{
    expected::WriteEdition(db, {});
    EXPECT_EQ(peers::TablesByMdbTables(db),
              (std::vector<std::string>{"MSysObjects", "MSysACEs", "MSysQueries", "MSysRelationships",
                                        "MSysAccessObjects", "data"}));
    std::vector<std::string> names;
    for (const auto &row : peers::RowsByMdbExport(db, "MSysObjects"))
        names.push_back(row.at(2));
    EXPECT_EQ(names, (std::vector<std::string>{"Tables", "Databases", "Relationships", "MSysDb", "MSysObjects",
                                               "MSysACEs", "MSysQueries", "MSysRelationships", "DataAccessPages",
                                               "Forms", "Modules", "Reports", "Scripts", "SysRel", "SummaryInfo",
                                               "UserDefined", "MSysAccessObjects", "data"}));
    // The system tables read, empty, with mdb-reader too (it has no reader for
    // the project-data column of MSysAccessObjects, in Access's files either).
    for (const char *table : {"MSysACEs", "MSysQueries", "MSysRelationships"})
        EXPECT_EQ(peers::LinesByMdbReader(db, table).size(), 1u) << table;
}

TEST_F(EditionWriter, header_namesTheChinesePrcSortOrder_andCodePage936)
{
    expected::WriteEdition(db, {});
    const auto locale = peers::HeaderLocaleByLibmdb(db);
    EXPECT_EQ(locale.languageId, 2052);
    EXPECT_EQ(locale.codePage, 936);
}

TEST_F(EditionWriter, indexId_walkedByLibmdb_listsEveryRowInNumberOrder)
{
    // Shuffled numbers with repeats (the index is not unique), enough rows
    // for node pages above the leaves.
    std::vector<std::int32_t> numbers(20000);
    std::iota(numbers.begin(), numbers.end(), -500);
    numbers[7] = numbers[8] = numbers[9];
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(2052));
    std::vector<EntryRow> rows;
    for (const auto n : numbers)
        rows.push_back(TypicalEntry(n));
    expected::WriteEdition(db, rows);

    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(peers::NumbersInIndexOrderByLibmdb(db), numbers);
}

} // namespace

} // namespace orvessa::jet4
