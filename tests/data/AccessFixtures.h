/*
 * Finds the Access fixtures, reads and writes whole files as bytes, and lets a test skip itself
 * when the fixtures are absent.
 */
#pragma once
// The two databases made by Access itself, beside the source tree when they
// are there (ORVESSA_ACCESS_FIXTURE_DIR); tests that need them skip otherwise.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace orvessa::data::testing {

inline std::filesystem::path accessFixture(const char *name)
{
    return std::filesystem::path(ORVESSA_ACCESS_FIXTURE_DIR) / name;
}

// A file that cannot be opened gives an empty vector and no error.
inline std::vector<unsigned char> readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path &path, const std::vector<unsigned char> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace orvessa::data::testing

// A macro, because GTEST_SKIP returns from the function it stands in: it must be used in the test
// body itself, before the first fixture is read. Only V2000-test.mdb is looked for, and it answers
// for the other database too.
#define ORVESSA_REQUIRE_ACCESS_FIXTURES()                                                                              \
    do {                                                                                                               \
        if (!std::filesystem::exists(::orvessa::data::testing::accessFixture("V2000-test.mdb")))                       \
            GTEST_SKIP() << "no Access fixtures at " ORVESSA_ACCESS_FIXTURE_DIR;                                       \
    } while (false)
