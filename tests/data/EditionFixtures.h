#pragma once
// The databases the edition tool makes for the tests (ORVESSA_FIXTURE_DIR),
// and a connection string for any path.

#include "TemporaryFolder.h"

#include <filesystem>
#include <string>

namespace orvessa::data::testing {

using orvessa::testing::TemporaryFolder;

inline std::filesystem::path editionFixture(const char *name)
{
    return std::filesystem::path(ORVESSA_FIXTURE_DIR) / name;
}

inline std::string connectionStringFor(const std::filesystem::path &path)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string() + ";Persist Security Info=False";
}

} // namespace orvessa::data::testing
