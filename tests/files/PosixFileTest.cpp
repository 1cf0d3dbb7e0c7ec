// Files read and written whole through the POSIX helpers: short transfers,
// signals, the end of a file, a full disk and a link in the way.

#include "orvessa/files/PosixFile.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>
#include <sys/time.h>

namespace orvessa::files {
namespace {

using orvessa::testing::TemporaryFolder;

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(PosixFile, OpenNoFollow_refusesALinkAndClosesOnExec)
{
    TemporaryFolder folder;
    const auto file = folder / "file";
    const auto link = folder / "link";
    Descriptor created{OpenNoFollow(file.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600)};
    ASSERT_GE(created.fd, 0);
    EXPECT_TRUE(::fcntl(created.fd, F_GETFD) & FD_CLOEXEC);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::create_symlink(file, link);
    errno = 0;
    Descriptor followed{OpenNoFollow(link.c_str(), O_RDONLY)};
    EXPECT_EQ(followed.fd, -1);
    EXPECT_EQ(errno, ELOOP);
}

// A pipe takes a few pages at a time, so a large write goes in many parts,
// and a signal that arrives while the pipe is full cuts a part short.
TEST(PosixFile, WriteAll_goesOnAfterShortWritesAndSignals)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    Descriptor reading{ends[0]};
    Descriptor writing{ends[1]};
    const std::string sent = Pattern(1 << 20);

    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};
    sigemptyset(&interrupt.sa_mask); // no SA_RESTART: the blocked write returns early
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGALRM, &interrupt, &previous), 0);

    std::string received;
    std::thread reader([&] {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        ::pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the writer fills the pipe and waits
        char buffer[4096];
        for (ssize_t n; (n = ::read(reading.fd, buffer, sizeof buffer)) > 0;)
            received.append(buffer, std::size_t(n));
    });
    itimerval every{{0, 20'000}, {0, 20'000}};
    ::setitimer(ITIMER_REAL, &every, nullptr);
    const bool written = WriteAll(writing.fd, sent.data(), sent.size());
    itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::close(std::exchange(writing.fd, -1));
    reader.join();
    ::sigaction(SIGALRM, &previous, nullptr);

    EXPECT_TRUE(written);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

TEST(PosixFile, WriteAll_onAFullDisk_failsWithNoSpace)
{
    Descriptor full{::open("/dev/full", O_WRONLY | O_CLOEXEC)};
    ASSERT_GE(full.fd, 0);
    const std::string bytes = Pattern(100);
    errno = 0;
    EXPECT_FALSE(WriteAll(full.fd, bytes.data(), bytes.size()));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(WriteAllAt(-1, bytes.data(), bytes.size(), 0));
    EXPECT_EQ(errno, EBADF);
}

// The writer's pages go anywhere in the file, and the reader's reads stop
// where the file ends.
TEST(PosixFile, WriteAllAtAndReadAtMost_leaveThePositionAndStopAtTheEnd)
{
    TemporaryFolder folder;
    const auto path = folder / "pages";
    Descriptor file{OpenNoFollow(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600)};
    ASSERT_GE(file.fd, 0);
    const std::string page = Pattern(4096);
    ASSERT_TRUE(WriteAllAt(file.fd, page.data(), page.size(), 8192));
    EXPECT_EQ(::lseek(file.fd, 0, SEEK_CUR), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 3 * 4096u);

    // clang-format off
    struct Read { off_t offset; std::size_t size; ssize_t expected; };
    const Read reads[] = {
        {8192,         4096, 4096}, // the page itself
        {8192 + 4000,  4096, 96},   // over the end: what is there
        {3 * 4096,     10,   0},    // at the end
        {100'000,      10,   0},    // past it
        {0,            0,    0},    // nothing asked for
    };
    // clang-format on
    for (const Read &read : reads) {
        SCOPED_TRACE(read.offset);
        std::vector<char> buffer(read.size + 1, '#');
        const ssize_t got = ReadAtMost(file.fd, buffer.data(), read.size, read.offset);
        ASSERT_EQ(got, read.expected);
        if (read.offset >= 8192 && got > 0)
            EXPECT_EQ(std::string(buffer.data(), std::size_t(got)),
                      page.substr(std::size_t(read.offset - 8192), std::size_t(got)));
        EXPECT_EQ(buffer[read.size], '#');
    }
    char byte;
    EXPECT_EQ(ReadAtMost(-1, &byte, 1, 0), -1);
    EXPECT_EQ(errno, EBADF);
}

} // namespace
} // namespace orvessa::files
