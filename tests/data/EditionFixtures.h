#pragma once
// The databases the edition tool makes for the tests (ORVESSA_FIXTURE_DIR),
// and a connection string for any path.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace orvessa::data::testing {

inline std::filesystem::path editionFixture(const char *name)
{
    return std::filesystem::path(ORVESSA_FIXTURE_DIR) / name;
}

inline std::string connectionStringFor(const std::filesystem::path &path)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string()
           + ";Persist Security Info=False";
}

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvessa-data-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace orvessa::data::testing
