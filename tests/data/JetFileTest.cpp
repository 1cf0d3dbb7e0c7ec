// Reading real Access files, foreign and damaged ones included: every
// outcome is a table or an Error, never a crash.
#include "HeldFile.h"
#include "JetFile.h"
#include "orvessa/data/Connection.h"

#include "AccessFixtures.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>

namespace orvessa::data {
namespace {

using testing::accessFixture;
using testing::readBytes;

constexpr std::size_t Page = 4096;

bool isUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        }
        at += length;
    }
    return true;
}

// `image` written to a file of its own named `name`, which a test may
// change in place.
class ImageFile {
public:
    ImageFile(const char *name, const std::vector<unsigned char> &image)
        : path_(folder_.path() / name)
    {
        testing::writeBytes(path_, image);
        fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~ImageFile() { ::close(fd_); }
    const std::filesystem::path &path() const { return path_; }
    void write(std::size_t offset, const unsigned char *bytes, std::size_t size) const
    {
        ASSERT_EQ(::pwrite(fd_, bytes, size, static_cast<off_t>(offset)), static_cast<ssize_t>(size));
    }

private:
    orvessa::testing::TemporaryFolder folder_;
    std::filesystem::path path_;
    int fd_ = -1;
};

// An image opened as the connection opens its file.
struct OpenImage {
    OpenImage(const char *name, const std::vector<unsigned char> &image)
        : file(name, image)
        , held(file.path().string())
        , jet(held)
    {}
    ImageFile file;
    HeldFile held;
    JetFile jet;
};

std::string textAt(const WorkingTable &table, std::size_t row, std::size_t column)
{
    const Cell &cell = table.cell(row, column);
    return cell.type == ValueType::Text ? std::string(table.texts().text(cell.text)) : "?";
}

// Every value is NULL or of its column's kind, and every text is UTF-8.
bool holdsOnlyItsColumnsKinds(const WorkingTable &table)
{
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        for (std::size_t column = 0; column < table.columns().size(); ++column) {
            const Cell &cell = table.cell(row, column);
            if (cell.type != ValueType::Null && cell.type != table.columns()[column].type)
                return false;
            if (cell.type == ValueType::Text && !isUtf8(table.texts().text(cell.text)))
                return false;
        }
    }
    return true;
}

bool sameValues(const WorkingTable &a, const WorkingTable &b)
{
    if (a.rowCount() != b.rowCount() || a.columns().size() != b.columns().size())
        return false;
    for (std::size_t row = 0; row < a.rowCount(); ++row) {
        for (std::size_t column = 0; column < a.columns().size(); ++column) {
            const Cell &x = a.cell(row, column);
            const Cell &y = b.cell(row, column);
            const bool stored = x.type == ValueType::Text || x.type == ValueType::Blob;
            if (x.type != y.type || (x.type == ValueType::Integer && x.integer != y.integer)
                || (x.type == ValueType::Real && x.real != y.real)
                || (stored && a.texts().text(x.text) != b.texts().text(y.text)))
                return false;
        }
    }
    return true;
}

Error::Kind kindOfFailure(const std::vector<unsigned char> &image, const char *table = "Table1")
{
    try {
        OpenImage file("damaged.mdb", image);
        file.jet.readTable(table);
    } catch (const Error &e) {
        return e.kind();
    }
    ADD_FAILURE() << "read without an error";
    return Error::Kind::QueryClosed;
}

TEST(JetFile, accessTable_readsColumnsTypesAndRowsInOrder)
{
    ORVESSA_REQUIRE_ACCESS_FIXTURES();
    OpenImage file("V2000-test.mdb", readBytes(accessFixture("V2000-test.mdb")));
    const WorkingTable table = file.jet.readTable("table1"); // names match in any case
    EXPECT_EQ(table.name(), "Table1");
    std::vector<std::string> names, types;
    for (const WorkingColumn &column : table.columns()) {
        names.push_back(column.name);
        types.push_back(column.declaredType);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    EXPECT_EQ(types, (std::vector<std::string>{"TEXT(50)", "TEXT(100)", "BYTE", "SMALLINT", "INTEGER", "DOUBLE",
                                               "DATETIME", "CURRENCY", "BOOLEAN"}));
    ASSERT_EQ(table.rowCount(), 2u);
    EXPECT_EQ(textAt(table, 0, 0), "abcdefg");
    EXPECT_EQ(textAt(table, 0, 1), "hijklmnop");
    EXPECT_EQ(table.cell(0, 2).integer, 2);
    EXPECT_EQ(table.cell(0, 3).integer, 222);
    EXPECT_EQ(table.cell(0, 4).integer, 333333333);
    EXPECT_DOUBLE_EQ(table.cell(0, 5).real, 444.555);
    EXPECT_EQ(textAt(table, 0, 6), "1974-09-21 00:00:00");
    EXPECT_EQ(textAt(table, 0, 7), "3.5000");
    EXPECT_EQ(table.cell(0, 8).integer, 1);
    EXPECT_EQ(textAt(table, 1, 0), "a");
    EXPECT_EQ(table.cell(1, 8).integer, 0);
}

TEST(JetFile, foreignDatabase_hasNoDataTable)
{
    ORVESSA_REQUIRE_ACCESS_FIXTURES();
    for (const char *name : {"V2000-test.mdb", "V2000-empty.mdb"}) {
        OpenImage file(name, readBytes(accessFixture(name)));
        EXPECT_THROW(
            try { file.jet.readTable("data"); } catch (const Error &e) {
                EXPECT_EQ(e.kind(), Error::Kind::NoDataTable);
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
                throw;
            },
            Error);
    }
    // A system table is not a user table.
    OpenImage file("V2000-empty.mdb", readBytes(accessFixture("V2000-empty.mdb")));
    EXPECT_THROW(file.jet.readTable("MSysObjects"), Error);
}

TEST(JetFile, otherKindsOfFile_areNotJet4)
{
    ORVESSA_REQUIRE_ACCESS_FIXTURES();
    const std::vector<unsigned char> jet4 = readBytes(accessFixture("V2000-empty.mdb"));
    std::vector<unsigned char> jet3 = jet4;
    jet3[0x14] = 0x00;
    std::vector<unsigned char> ace = jet4;
    std::copy_n("Standard ACE DB", 15, ace.begin() + 4);
    const std::string text = "Provider=Microsoft.Jet.OLEDB.4.0;\n";
    const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto &image : {std::vector<unsigned char>{}, std::vector<unsigned char>(text.begin(), text.end()), png,
                              std::vector<unsigned char>(8192, 0), jet3, ace}) {
        try {
            const OpenImage file("other", image);
            ADD_FAILURE() << "opened a file of another kind";
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), Error::Kind::NotJet4) << e.what();
        }
    }
}

TEST(JetFile, truncatedFile_isDamaged)
{
    ORVESSA_REQUIRE_ACCESS_FIXTURES();
    const std::vector<unsigned char> whole = readBytes(accessFixture("V2000-test.mdb"));
    for (const std::size_t size : {whole.size() - 1, std::size_t{27 * Page}, std::size_t{20 * Page},
                                   std::size_t{3 * Page}, std::size_t{2 * Page}, std::size_t{100}}) {
        const Error::Kind kind = kindOfFailure({whole.begin(), whole.begin() + static_cast<long>(size)});
        EXPECT_TRUE(kind == Error::Kind::Damaged || kind == Error::Kind::NoDataTable)
            << "size " << size << " kind " << static_cast<int>(kind);
    }
}

// Flipped bytes in the pages that describe and hold the tables (header,
// catalog, table definitions, data): whatever libmdb makes of them, reading
// ends in a table or an Error. The sanitizer build runs this too.
TEST(JetFile, flippedBytes_neverCrash)
{
    ORVESSA_REQUIRE_ACCESS_FIXTURES();
    const std::vector<unsigned char> whole = readBytes(accessFixture("V2000-test.mdb"));
    const ImageFile file("flipped.mdb", whole);
    const auto readWhole = [&] {
        const HeldFile held(file.path().string());
        return JetFile(held).readTable("Table1");
    };
    const WorkingTable untouched = readWhole();
    std::mt19937 random(20130120);
    std::uniform_int_distribution<std::size_t> pageOf(0, 31);
    std::uniform_int_distribution<std::size_t> offset(0, Page - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> count(1, 8);
    int read = 0;
    int refused = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t at = pageOf(random) * Page;
        std::vector<unsigned char> page(whole.begin() + static_cast<long>(at),
                                        whole.begin() + static_cast<long>(at + Page));
        for (int n = count(random); n > 0; --n)
            page[offset(random)] ^= static_cast<unsigned char>(byte(random) | 1);
        file.write(at, page.data(), Page);
        try {
            const WorkingTable table = readWhole();
            ++read;
            EXPECT_TRUE(holdsOnlyItsColumnsKinds(table)) << "trial " << trial;
        } catch (const Error &e) {
            ++refused;
            EXPECT_NE(std::string(e.what()).find("flipped.mdb"), std::string::npos) << e.what();
        }
        file.write(at, whole.data() + at, Page);
    }
    // Flips in pages the table does not use leave it readable; others spoil it.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
    // Nothing of a damaged reading stays behind: the mended file reads as before.
    EXPECT_TRUE(sameValues(readWhole(), untouched));
}

} // namespace
} // namespace orvessa::data
