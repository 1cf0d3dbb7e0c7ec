/*
 * Checks how the data source path is taken out of a connection string. One table pairs strings
 * with the exact path expected, the other lists strings that must end in an Error of kind
 * BadConnectionString. Both feed DataSourceOf directly and no database is opened, so the paths
 * need not exist.
 */
#include "ConnectionString.h"
#include "orvessa/data/Connection.h"

#include <gtest/gtest.h>

namespace orvessa::data {
namespace {

struct Accepted {
    std::string text;
    std::string path;
};

class AcceptedStrings : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedStrings, dataSourceOf_givesPathAsWritten)
{
    EXPECT_EQ(DataSourceOf(GetParam().text), GetParam().path);
}

// The rows fix the finer rules. Keywords and the provider name match in any case, and pairs may
// come in any order. An unquoted value keeps its trailing space, so "/a.mdb ;" gives "/a.mdb ".
// Inside quotes a semicolon belongs to the value and a doubled quote stands for one.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedStrings,
    testing::Values(
        Accepted{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Windows\\_.dll;Persist Security Info=False",
                 "C:\\Windows\\_.dll"},
        Accepted{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/run/user/1000/_.dll;Persist Security Info=False",
                 "/run/user/1000/_.dll"},
        Accepted{"provider=microsoft.jet.oledb.4.0;DATA SOURCE=/tmp/my files/数据 库.mdb;persist security info=true",
                 "/tmp/my files/数据 库.mdb"},
        Accepted{" Data Source=/a.mdb ; Provider = Microsoft.Jet.OLEDB.4.0 ;", "/a.mdb "},
        Accepted{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/x;y/a\"\"b.mdb\"", "/x;y/a\"b.mdb"},
        Accepted{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source='/it''s.mdb'", "/it's.mdb"}));

class RefusedStrings : public testing::TestWithParam<std::string> {};

TEST_P(RefusedStrings, dataSourceOf_reportsBadConnectionString)
{
    try {
        DataSourceOf(GetParam());
        // Reached only when nothing was thrown. FAIL records the failure and returns, so the
        // handler below does not see it.
        FAIL() << "accepted: " << GetParam();
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), Error::Kind::BadConnectionString) << e.what();
    }
}

// Apart from the empty string, each row spoils one thing in an otherwise good string. An
// additional key such as Password is refused even though provider and path are fine.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedStrings,
    testing::Values("",
                    "Data Source=/a.mdb",                   // no provider
                    "Provider=SQLOLEDB;Data Source=/a.mdb", // unknown provider
                    "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/a.mdb",
                    "Provider=Microsoft.Jet.OLEDB.4.0", // no data source
                    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=",
                    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb;Mode", // no '='
                    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb;Password=x",
                    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/a.mdb", // open quote
                    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb;Persist Security Info=maybe"));

} // namespace
} // namespace orvessa::data
