// Databases that another writer edited (tests/data/jackcess/README.md says
// what each holds), read through the connection and query row by row.
#include "orvessa/data/Connection.h"
#include "orvessa/data/Query.h"

#include "AccessFixtures.h"
#include "EditionFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace orvessa::data {
namespace {

using testing::connectionStringFor;
using testing::TemporaryFolder;

using Rows = std::vector<std::vector<std::string>>;

std::filesystem::path jackcessFixture(const std::string &name)
{
    return std::filesystem::path(ORVESSA_JACKCESS_FIXTURE_DIR) / name;
}

Rows rowsOf(const std::filesystem::path &path, const std::string &text = "Select * from data")
{
    Connection connection;
    connection.setConnectionString(connectionStringFor(path));
    Query query(connection);
    query.addText(text);
    query.open();
    Rows rows;
    for (int row = 0; row < query.recordCount(); ++row) {
        auto &values = rows.emplace_back();
        for (int field = 0; field < query.fieldCount(); ++field)
            values.push_back(query.value(row, field).value_or("NULL"));
    }
    return rows;
}

std::string repeated(const std::string &piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct MovedRowCase {
    const char *file;
    Rows rows;
};

void PrintTo(const MovedRowCase &movedRowCase, std::ostream *out)
{
    *out << movedRowCase.file;
}

class MovedRows : public ::testing::TestWithParam<MovedRowCase> {};

// Each row is read once, at its own slot, with the values it was given last.
TEST_P(MovedRows, readAtTheirSlotWithTheirNewValues)
{
    EXPECT_EQ(rowsOf(jackcessFixture(GetParam().file)), GetParam().rows);
}

const std::string Content = repeated("内容", 10);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    JackcessFiles, MovedRows,
    ::testing::Values(
        MovedRowCase{"overflow-row-data.mdb",
                     {{"1", "新增 Xīnzēng NEW1 已修改 edited", "【主治】新增的一行。", "00112233445566778899AABBCCDDEEFF",
                       "NEW1.jpg"}}},
        MovedRowCase{"overflow-row-data-jackcess.mdb",
                     {{"1", "title 1", "memo 1", Content, "p1.jpg"},
                      {"2", "title 2", "memo 2", Content, "p2.jpg"},
                      {"3", "title 3, now longer 变长了", "memo 3", Content, "p3.jpg"},
                      {"4", "title 4", "memo 4", Content, "p4.jpg"},
                      {"5", "title 5", "memo 5", Content, "p5.jpg"}}},
        MovedRowCase{"overflow-row-catalog.mdb",
                     {{"1", "LI4 Hegu", "ascii memo text", repeated("abc", 133) + "a", "LI4.jpg"},
                      {"2", "café Zürich ÿ\u0080\u00a0ÿ", "latin-1 é ü ñ ÿ", repeated("é", 1000), "é.jpg"},
                      {"3", "ab", "a", "xy", "p"},
                      {"4", "合谷 Hégǔ LI4", "【主治】头痛", "合谷", "一丁.jpg"},
                      {"5", repeated("x", 50), repeated("q", 1024), repeated("r", 1025), repeated("y", 50)},
                      {"6", "\x01\x7f end", "tab\there\r\nline", "back\\slash", "ÿÿ"}}}),
    [](const auto &info) { return "file" + std::to_string(info.index); });
// clang-format on

TEST(MovedRows, editedEdition_keepsItsOrderAndTheEditedTitle)
{
    const Rows rows = rowsOf(jackcessFixture("edition-after-one-edit.mdb"), "Select 编号, 标题, 内容1 from data");
    ASSERT_EQ(rows.size(), 375u);
    for (std::size_t row = 0; row < rows.size(); ++row)
        EXPECT_EQ(rows[row][0], std::to_string(row + 1));
    EXPECT_EQ(rows[98][1], "青灵 Qīnglíng HT2");
    EXPECT_EQ(rows[99][1], "3TH iǎhoàhS 海少");
    EXPECT_EQ(rows[99][2], "【主治】心痛，癫狂，健忘，肘臂挛痛，手颤，臂麻，头项痛，腋胁痛，瘰疬。【编码】H3。");
    EXPECT_EQ(rows[100][1], "灵道 Língdào HT4");
    EXPECT_EQ(rowsOf(jackcessFixture("edition-after-one-edit.mdb"), "Select 编号 from data where 标题 like '%海少%'"),
              (Rows{{"100"}}));
}

// A moved row's pointer that leads nowhere valid is damage, named as such.
TEST(MovedRows, pointerLeadingNowhere_isDamage)
{
    // In this file slot 2 of data page 27 points to slot 5 of the same page.
    constexpr std::size_t Pointer = 27 * 4096 + 0x0EBC;
    const std::vector<unsigned char> whole = testing::readBytes(jackcessFixture("overflow-row-data-jackcess.mdb"));
    ASSERT_EQ(whole[Pointer], 5);
    const TemporaryFolder folder;
    // clang-format off
    const std::vector<std::pair<std::size_t, std::vector<unsigned char>>> pointers = {
        {Pointer, {0x06}},                   // a slot past the page's rows
        {Pointer, {0x02}},                   // the slot itself: a loop
        {Pointer + 1, {0xFF, 0xFF, 0x00}},   // a page past the file's end
        {Pointer + 1, {0x01, 0x00, 0x00}},   // a page that is not one of the table's
    };
    // clang-format on
    for (const auto &[at, bytes] : pointers) {
        std::vector<unsigned char> image = whole;
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
        const auto path = folder.path() / "moved.mdb";
        testing::writeBytes(path, image);
        try {
            rowsOf(path);
            ADD_FAILURE() << "read with a broken pointer at " << at;
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), Error::Kind::Damaged) << e.what();
            EXPECT_NE(std::string(e.what()).find("溢出行"), std::string::npos) << e.what();
        }
    }
}

// The row count a table's definition stores may be stale (Access leaves it so
// in a system table of its own): the rows present are read, whatever it says.
TEST(StaleRowCount, rowsPresentAreRead)
{
    constexpr std::size_t DataDefinitionRowCount = 7 * 4096 + 16;
    const std::vector<unsigned char> whole = testing::readBytes(jackcessFixture("edition-after-one-edit.mdb"));
    ASSERT_EQ(whole[DataDefinitionRowCount] | whole[DataDefinitionRowCount + 1] << 8, 375);
    const TemporaryFolder folder;
    for (const std::uint16_t stored : {0, 61, 376, 65535}) {
        std::vector<unsigned char> image = whole;
        image[DataDefinitionRowCount] = static_cast<unsigned char>(stored & 0xFF);
        image[DataDefinitionRowCount + 1] = static_cast<unsigned char>(stored >> 8);
        const auto path = folder.path() / "stale.mdb";
        testing::writeBytes(path, image);
        EXPECT_EQ(rowsOf(path, "Select 编号 from data").size(), 375u) << "stored " << stored;
    }
}

} // namespace
} // namespace orvessa::data
