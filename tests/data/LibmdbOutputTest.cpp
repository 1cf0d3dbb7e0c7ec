// libmdb reports what it finds amiss in a damaged file on standard error (and
// sometimes standard output); the program shows its own errors and prints
// nothing, so reading any file leaves both streams as they were.
#include "HeldFile.h"
#include "JetFile.h"
#include "orvessa/data/Connection.h"

#include "AccessFixtures.h"
#include "EditionFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>

namespace orvessa::data {
namespace {

constexpr std::size_t Page = 4096;

// Everything written to standard output and standard error while it lives.
class CapturedOutput {
public:
    CapturedOutput()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvessa-output-XXXXXX").string();
        file_ = ::mkstemp(pattern.data());
        path_ = pattern;
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd : {1, 2}) {
            saved_[fd - 1] = ::dup(fd);
            ::dup2(file_, fd);
        }
    }
    // Restores both streams and gives what was written.
    std::string finish()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd : {1, 2}) {
            ::dup2(saved_[fd - 1], fd);
            ::close(saved_[fd - 1]);
        }
        ::close(file_);
        const std::vector<unsigned char> bytes = testing::readBytes(path_);
        std::filesystem::remove(path_);
        return {bytes.begin(), bytes.end()};
    }

private:
    int file_ = -1;
    int saved_[2] = {-1, -1};
    std::filesystem::path path_;
};

TEST(LibmdbOutput, damagedFiles_printNothing)
{
    const std::vector<unsigned char> whole = testing::readBytes(testing::editionFixture("small.mdb"));
    ASSERT_GE(whole.size(), 4 * Page);
    const testing::TemporaryFolder folder;
    const auto path = folder.path() / "damaged.mdb";
    std::mt19937 random(15);
    std::uniform_int_distribution<std::size_t> pageOf(1, whole.size() / Page - 1);
    std::uniform_int_distribution<std::size_t> offset(0, Page - 1);
    std::uniform_int_distribution<int> byte(1, 255);
    int refused = 0;
    CapturedOutput output;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<unsigned char> image = whole;
        const std::size_t at = pageOf(random) * Page;
        for (int n = 0; n < 6; ++n)
            image[at + offset(random)] ^= static_cast<unsigned char>(byte(random));
        testing::writeBytes(path, image);
        try {
            const HeldFile held(path.string());
            JetFile(held).readTable("data");
        } catch (const Error &) {
            ++refused;
        }
    }
    const std::string printed = output.finish();
    EXPECT_EQ(printed, "");
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace orvessa::data
