// The program itself, as several copies of it, other users and the desktop
// see it: copies started together, a second start while one runs, another
// user at its socket, a refused runtime folder, resource limits, the signals
// that end a run and a lost X server. Each run has a runtime folder and a
// home of its own; the X server tests start their own Xvfb. The tests of
// another user run as root only (CI's case) and are skipped otherwise.

#include "XcbAtom.h"
#include "Xvfb.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uid_t Nobody = 65534;

// A runtime folder (mode 0700) and home of the test's own.
class RunFolder {
public:
    // `inner`: the folder is one of that name (mode 0700) inside the new one.
    explicit RunFolder(const std::string &inner = {})
    {
        std::string pattern = (fs::temp_directory_path() / "orvessa-run-XXXXXX").string();
        outer_ = path_ = ::mkdtemp(pattern.data());
        if (!inner.empty() && ::mkdir((path_ / inner).c_str(), 0700) == 0)
            path_ /= inner;
    }
    ~RunFolder() { fs::remove_all(outer_); }
    const fs::path &path() const { return path_; }
    // The new folder itself: a home of ordinary depth, whatever the runtime
    // folder's (fontconfig leaks what it cannot place under a long home).
    const fs::path &home() const { return outer_; }
    fs::path workingFile() const { return path_ / "_.dll"; }
    fs::path socket() const { return path_ / "orvessa-window.socket"; }

private:
    fs::path outer_;
    fs::path path_;
};

struct Program {
    pid_t pid = -1;
};

// Runs the program with `environment` (and a plain PATH), its standard error
// into a file in `logFolder`. With `gate` (a pipe), the child waits until
// every write end of it is closed, so that several copies start at the same
// instant. `prepare` runs in the child just before the program: limits,
// signal dispositions.
Program StartWith(std::vector<std::string> environment, const fs::path &logFolder, const int *gate = nullptr,
                  const std::function<void()> &prepare = {})
{
    environment.emplace_back("PATH=/usr/bin:/bin");
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string log =
        (logFolder / ("stderr-" + std::to_string(Clock::now().time_since_epoch().count()))).string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (gate) {
            ::close(gate[1]);
            char byte;
            while (::read(gate[0], &byte, 1) > 0) {
            }
        }
        // Only the three standard descriptors are handed on, as a shell does.
        const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(err, 2);
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(null, 0);
        ::dup2(null, 1);
        if (prepare)
            prepare();
        char *const argv[] = {const_cast<char *>(ORVESSA_PROGRAM), nullptr};
        ::execve(ORVESSA_PROGRAM, argv, envp.data());
        ::_exit(127);
    }
    return {pid};
}

// Runs the program with its own runtime folder; `display` empty: offscreen.
Program Start(const RunFolder &folder, const std::string &display = {}, const int *gate = nullptr,
              const std::function<void()> &prepare = {})
{
    return StartWith({"XDG_RUNTIME_DIR=" + folder.path().string(), "HOME=" + folder.home().string(),
                      display.empty() ? "QT_QPA_PLATFORM=offscreen" : "QT_QPA_PLATFORM=xcb", "DISPLAY=" + display},
                     folder.path(), gate, prepare);
}

// The exit status once the process ends within `limit`; nullopt while it runs.
std::optional<int> WaitFor(Program &program, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    do {
        int status = 0;
        if (::waitpid(program.pid, &status, WNOHANG) == program.pid) {
            program.pid = -1;
            return status;
        }
        std::this_thread::sleep_for(5ms);
    } while (Clock::now() < end);
    return std::nullopt;
}

// Ends a program a failed test left running.
void Stop(Program &program)
{
    if (program.pid > 0) {
        ::kill(program.pid, SIGKILL);
        ::waitpid(program.pid, nullptr, 0);
        program.pid = -1;
    }
}

// Only to the program while it runs: a pid of -1 would reach every process.
void Signal(const Program &program, int signal)
{
    if (program.pid > 0)
        ::kill(program.pid, signal);
}

bool ExitedNormally(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool WaitForPath(const fs::path &path, std::chrono::milliseconds limit = 20s)
{
    const auto end = Clock::now() + limit;
    while (!fs::exists(path))
        if (Clock::now() > end)
            return false;
        else
            std::this_thread::sleep_for(5ms);
    return true;
}

// Up when it listens for later copies, which it does once its file is written.
bool WaitUntilUp(const RunFolder &folder)
{
    return WaitForPath(folder.socket());
}

// The process holds the working file open, and it is the file at the path:
// not deleted, not replaced.
bool HoldsTheFileAtThePath(pid_t pid, const fs::path &path)
{
    struct stat atPath {};
    if (::stat(path.c_str(), &atPath) != 0)
        return false;
    for (const auto &entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        struct stat open {};
        if (::stat(entry.path().c_str(), &open) == 0 && open.st_dev == atPath.st_dev && open.st_ino == atPath.st_ino)
            return true;
    }
    return false;
}

std::string Errors(const RunFolder &folder)
{
    std::string all;
    for (const auto &entry : fs::directory_iterator(folder.path()))
        if (entry.path().filename().string().starts_with("stderr-")) {
            std::ifstream in(entry.path());
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
    return all;
}

// The program ends normally within `limit`; a failed test leaves it ended.
::testing::AssertionResult EndsNormallyWithin(Program &program, std::chrono::milliseconds limit)
{
    const auto status = WaitFor(program, limit);
    Stop(program);
    if (!status)
        return ::testing::AssertionFailure() << "still running after " << limit.count() << " ms";
    if (!ExitedNormally(*status))
        return ::testing::AssertionFailure() << "ended with status " << *status;
    return ::testing::AssertionSuccess();
}

// `signal` (SIGTERM unless named), as a session's end sends it: the program
// ends normally within 20 s.
::testing::AssertionResult EndsNormallyOn(Program &program, int signal = SIGTERM)
{
    Signal(program, signal);
    return EndsNormallyWithin(program, 20s) << " (" << sigabbrev_np(signal) << ")";
}

// A second start on `folder` while a copy runs there: it hands over and ends
// normally, showing nothing.
::testing::AssertionResult SecondStartHandsOver(const RunFolder &folder)
{
    Program second = Start(folder);
    return EndsNormallyWithin(second, 10s) << " (the second copy)\n" << Errors(folder);
}

// Two copies started at the same instant, fifty times: one runs with its
// file, the other hands over and ends; the runner's file is never deleted or
// replaced, and closing it leaves nothing behind.
TEST(RunningCopies, startedTogether_oneRunsTheOtherHandsOver)
{
    for (int pair = 0; pair < 50; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        RunFolder folder;
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        Program copies[2] = {Start(folder, {}, gate), Start(folder, {}, gate)};
        ::close(gate[0]);
        ::close(gate[1]);

        std::optional<int> ended;
        int runner = -1;
        const auto end = Clock::now() + 20s;
        while (!ended && Clock::now() < end)
            for (int i = 0; i < 2 && !ended; ++i)
                if ((ended = WaitFor(copies[i], 0ms)))
                    runner = 1 - i;
        ASSERT_TRUE(ended) << "neither copy ended: two windows\n" << Errors(folder);
        EXPECT_TRUE(ExitedNormally(*ended)) << *ended << "\n" << Errors(folder);
        EXPECT_FALSE(WaitFor(copies[runner], 300ms)) << "both copies ended";
        if (copies[runner].pid > 0) {
            EXPECT_TRUE(WaitUntilUp(folder));
            EXPECT_TRUE(HoldsTheFileAtThePath(copies[runner].pid, folder.workingFile()));
            EXPECT_TRUE(EndsNormallyOn(copies[runner]));
        }
        EXPECT_FALSE(fs::exists(folder.workingFile()));
        EXPECT_FALSE(fs::exists(folder.socket()));
        Stop(copies[0]);
        Stop(copies[1]);
        if (HasFailure())
            return;
    }
}

class TerminationSignal : public ::testing::TestWithParam<int> {};

// As 退出: the window closes, the close handler deletes the working file, and
// the run ends normally.
TEST_P(TerminationSignal, closesAsTheCloseButtonDoes)
{
    RunFolder folder;
    Program program = Start(folder);
    ASSERT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    ASSERT_TRUE(fs::exists(folder.workingFile()));
    EXPECT_TRUE(EndsNormallyOn(program, GetParam()));
    EXPECT_FALSE(fs::exists(folder.workingFile()));
    EXPECT_FALSE(fs::exists(folder.socket()));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const auto &info) { return std::string(sigabbrev_np(info.param)); });

// Started with SIGHUP, SIGINT and SIGQUIT ignored (nohup, a shell's
// background job), it keeps them ignored; SIGTERM still closes it.
TEST(InheritedSignals, ignoredHangupAndInterrupt_stayIgnored)
{
    RunFolder folder;
    Program program = Start(folder, {}, nullptr, [] {
        ::signal(SIGHUP, SIG_IGN);
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGQUIT, SIG_IGN);
    });
    ASSERT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    Signal(program, SIGHUP);
    Signal(program, SIGINT);
    Signal(program, SIGQUIT);
    EXPECT_FALSE(WaitFor(program, 500ms)) << "ended by an ignored signal";
    EXPECT_TRUE(EndsNormallyOn(program));
    EXPECT_FALSE(fs::exists(folder.workingFile()));
}

// The program started under the limit `resource` at `soft` (and `hard`).
Program StartUnderLimit(const RunFolder &folder, decltype(RLIMIT_NOFILE) resource, rlim_t soft, rlim_t hard)
{
    return Start(folder, {}, nullptr, [=] {
        const rlimit limit{soft, hard};
        ::setrlimit(resource, &limit);
    });
}

// Under a file-size limit smaller than the working file, the write fails:
// the program stays with its start-up message and leaves no part of the file.
TEST(ResourceLimits, fileSizeLimit_startUpFailsAndNoPartialFileStays)
{
    RunFolder folder;
    Program program = StartUnderLimit(folder, RLIMIT_FSIZE, 100000, 100000);
    const auto ended = WaitFor(program, 3s);
    EXPECT_FALSE(ended) << "ended with status " << *ended << "\n" << Errors(folder);
    EXPECT_FALSE(fs::exists(folder.workingFile()));
    EXPECT_TRUE(EndsNormallyOn(program));
}

// An open-file limit below what Qt needs to start, where the hard limit is
// higher: the program raises its own and runs.
TEST(ResourceLimits, fewOpenFiles_raisedWhereTheHardLimitAllows)
{
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_max != RLIM_INFINITY && own.rlim_max < 256)
        GTEST_SKIP() << "the test's own hard limit is too low";
    RunFolder folder;
    Program program = StartUnderLimit(folder, RLIMIT_NOFILE, 10, own.rlim_max);
    EXPECT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    std::this_thread::sleep_for(300ms); // where Qt and GLib, short of descriptors, would abort
    EXPECT_TRUE(EndsNormallyOn(program)) << Errors(folder);
}

// Where the hard limit is too low as well, the program says so and ends
// before Qt starts, with nothing written.
TEST(ResourceLimits, fewOpenFiles_saidAndEndedWhereTheHardLimitIsLow)
{
    RunFolder folder;
    Program program = StartUnderLimit(folder, RLIMIT_NOFILE, 10, 10);
    const auto status = WaitFor(program, 20s);
    Stop(program);
    ASSERT_TRUE(status) << "still running\n" << Errors(folder);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    EXPECT_NE(Errors(folder).find("ulimit -n"), std::string::npos) << Errors(folder);
    EXPECT_FALSE(fs::exists(folder.workingFile()));
}

// Qt's fallback runtime folder for a $TMPDIR of `temporary`: runtime-NAME there.
fs::path QtsFallbackRuntimeFolder(const RunFolder &temporary)
{
    const passwd *user = ::getpwuid(::geteuid());
    return temporary.path() / ("runtime-" + std::string(user ? user->pw_name : ""));
}

// A folder that others may read: Qt refuses it as a runtime folder.
void MakeOpenToOthers(const fs::path &folder)
{
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                | fs::perms::others_read | fs::perms::others_exec);
}

// The program without XDG_RUNTIME_DIR, with `temporary` as its $TMPDIR.
Program StartWithoutRuntimeFolder(const RunFolder &temporary)
{
    return StartWith(
        {"TMPDIR=" + temporary.path().string(), "HOME=" + temporary.path().string(), "QT_QPA_PLATFORM=offscreen"},
        temporary.path());
}

// The private folder that `program` has made in `temporary`, once it is up
// there (the working file held, the socket made); empty when not within 20 s.
fs::path PrivateFolderOf(const Program &program, const RunFolder &temporary)
{
    for (const auto end = Clock::now() + 20s; Clock::now() < end; std::this_thread::sleep_for(10ms))
        for (const auto &entry : fs::directory_iterator(temporary.path()))
            if (entry.path().filename().string().starts_with("orvessa-")
                && fs::exists(entry.path() / "orvessa-window.socket")
                && HoldsTheFileAtThePath(program.pid, entry.path() / "_.dll"))
                return entry.path();
    return {};
}

// What stands at Qt's fallback runtime folder, $TMPDIR/runtime-NAME, before
// the program starts without XDG_RUNTIME_DIR: each makes Qt refuse it.
struct PlantedRuntimeFolder {
    const char *name;
    bool needsRoot; // to give a folder to another user
    std::function<void(const fs::path &planted, const fs::path &beside)> plant;
};

void PrintTo(const PlantedRuntimeFolder &planted, std::ostream *out)
{
    *out << planted.name;
}

class RefusedRuntimeFolder : public ::testing::TestWithParam<PlantedRuntimeFolder> {};

// The program starts all the same, in a private folder of its own in $TMPDIR,
// writes nothing into the refused one, and leaves no folder behind.
TEST_P(RefusedRuntimeFolder, startsInAPrivateFolderOfItsOwn)
{
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    RunFolder temporary;
    const fs::path planted = QtsFallbackRuntimeFolder(temporary);
    GetParam().plant(planted, temporary.path() / "elsewhere");
    Program program = StartWithoutRuntimeFolder(temporary);
    const fs::path own = PrivateFolderOf(program, temporary);
    if (own.empty())
        Stop(program);
    ASSERT_FALSE(own.empty()) << "not up in a folder of its own\n" << Errors(temporary);
    struct stat status {};
    ASSERT_EQ(::lstat(own.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_uid, ::geteuid());
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    EXPECT_TRUE(EndsNormallyOn(program));
    EXPECT_FALSE(fs::exists(own)) << "the private folder outlived the run";
    EXPECT_TRUE(fs::is_empty(planted)) << "written into the refused folder";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RuntimeFolder, RefusedRuntimeFolder, ::testing::Values(
    PlantedRuntimeFolder{"anotherUsers", true, [](const fs::path &planted, const fs::path &) {
        fs::create_directory(planted);
        fs::permissions(planted, fs::perms::owner_all);
        ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0); // nobody
    }},
    PlantedRuntimeFolder{"openToOthers", false, [](const fs::path &planted, const fs::path &) {
        MakeOpenToOthers(planted);
    }},
    PlantedRuntimeFolder{"aLink", false, [](const fs::path &planted, const fs::path &beside) {
        fs::create_directory(beside);
        fs::permissions(beside, fs::perms::owner_all);
        fs::create_directory_symlink(beside, planted);
    }}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

// A private folder made for the test in `temporary` under the name a run
// gives its own, `suffix` in place of the random letters; with a working
// file when `withFile`.
fs::path PrivateFolderLike(const RunFolder &temporary, const std::string &suffix, bool withFile)
{
    const fs::path folder = temporary.path() / ("orvessa-" + std::to_string(::geteuid()) + '-' + suffix);
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all);
    if (withFile)
        std::ofstream(folder / "_.dll") << "held";
    return folder;
}

// A run killed in its private folder leaves the folder, its working file and
// its socket; the next run in the same $TMPDIR removes them, and leaves
// whatever is not the folder of an ended run of this user's: a live run's
// (its working file held), an empty one (a run that has only just made it),
// a link to a folder, another user's.
TEST(PrivateFolder, anEndedRunsFolder_isRemovedAtTheNextStart_andNothingElse)
{
    RunFolder temporary;
    MakeOpenToOthers(QtsFallbackRuntimeFolder(temporary));
    Program killed = StartWithoutRuntimeFolder(temporary);
    const fs::path left = PrivateFolderOf(killed, temporary);
    Signal(killed, SIGKILL);
    Stop(killed);
    ASSERT_FALSE(left.empty()) << "not up in a folder of its own\n" << Errors(temporary);
    ASSERT_TRUE(fs::exists(left / "_.dll"));

    const fs::path live = PrivateFolderLike(temporary, "live00", true);
    const int held = ::open((live / "_.dll").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const fs::path empty = PrivateFolderLike(temporary, "empty0", false);
    const fs::path target = temporary.path() / "target";
    fs::create_directory(target);
    std::ofstream(target / "_.dll") << "held";
    const fs::path link = temporary.path() / ("orvessa-" + std::to_string(::geteuid()) + "-link00");
    fs::create_directory_symlink(target, link);
    std::optional<fs::path> anotherUsers;
    if (::geteuid() == 0) {
        anotherUsers = PrivateFolderLike(temporary, "other0", true);
        EXPECT_EQ(::chown(anotherUsers->c_str(), Nobody, Nobody), 0);
        EXPECT_EQ(::chown((*anotherUsers / "_.dll").c_str(), Nobody, Nobody), 0);
    }

    Program next = StartWithoutRuntimeFolder(temporary);
    const fs::path own = PrivateFolderOf(next, temporary);
    EXPECT_FALSE(own.empty()) << "not up in a folder of its own\n" << Errors(temporary);
    EXPECT_FALSE(fs::exists(left)) << "the ended run's folder stayed";
    EXPECT_TRUE(fs::exists(live / "_.dll"));
    EXPECT_TRUE(fs::exists(empty));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(target / "_.dll"));
    EXPECT_TRUE(!anotherUsers || fs::exists(*anotherUsers / "_.dll"));
    EXPECT_TRUE(EndsNormallyOn(next));
    ::close(held);
}

// A non-blocking connection to the program's socket in `folder` (a path short
// enough for an address); -1 when there is none, errno saying why.
int ConnectToSocketIn(const RunFolder &folder)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, folder.socket().c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// Connections to the socket that never send, many more than the program has
// descriptors for: each is dropped in time, the socket stays, and a second
// start still hands over and ends.
TEST(SingleCopySocket, silentConnections_areDropped_andTheSocketStays)
{
    RunFolder folder;
    Program program = StartUnderLimit(folder, RLIMIT_NOFILE, 128, 128);
    ASSERT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    std::vector<int> silent;
    for (int i = 0; i < 300; ++i) {
        if (const int fd = ConnectToSocketIn(folder); fd >= 0)
            silent.push_back(fd);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GT(silent.size(), 100u);
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(fs::exists(folder.socket()));
    std::size_t dropped = 0;
    for (const int fd : silent) {
        char byte;
        dropped += ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
        ::close(fd);
    }
    EXPECT_EQ(dropped, silent.size());
    EXPECT_TRUE(SecondStartHandsOver(folder));
    EXPECT_TRUE(EndsNormallyOn(program));
}

// A client of the same user that streams into the socket and never ends a
// line: it is dropped after a few bytes, where all it sent was once read and
// kept, and a second start still hands over.
TEST(SingleCopySocket, endlessRequest_isDroppedAfterAFewBytes)
{
    RunFolder folder;
    Program program = Start(folder);
    ASSERT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    const int fd = ConnectToSocketIn(folder);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string chunk(64 * 1024, 'x');
    constexpr std::size_t GivenUpAt = std::size_t(64) << 20;
    std::size_t sent = 0;
    bool dropped = false;
    for (const auto end = Clock::now() + 20s; !dropped && sent < GivenUpAt && Clock::now() < end;) {
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, 100) <= 0)
            continue;
        const ssize_t count = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (count > 0)
            sent += std::size_t(count);
        else
            dropped = count < 0 && errno != EAGAIN && errno != EINTR;
    }
    ::close(fd);
    EXPECT_TRUE(dropped) << sent << " bytes taken without the connection being dropped";
    EXPECT_LT(sent, std::size_t(1) << 20);
    EXPECT_TRUE(SecondStartHandsOver(folder));
    EXPECT_TRUE(EndsNormallyOn(program));
}

// When a second start is signalled while it waits on a first copy that does
// not answer: at once, as it asks, or once it has said that the copy does not
// answer.
struct SignalWhileWaiting {
    const char *name;
    int signal;
    std::chrono::milliseconds after;
};

void PrintTo(const SignalWhileWaiting &waiting, std::ostream *out)
{
    *out << waiting.name;
}

class StoppedFirstCopy : public ::testing::TestWithParam<SignalWhileWaiting> {};

// Stops `program` and waits until it is stopped: from then on it touches
// nothing, and whatever happens to its files is another's doing.
::testing::AssertionResult Stopped(const Program &program)
{
    Signal(program, SIGSTOP);
    const std::string stat = "/proc/" + std::to_string(program.pid) + "/stat";
    for (const auto end = Clock::now() + 20s; Clock::now() < end; std::this_thread::sleep_for(5ms)) {
        std::ifstream in(stat);
        std::string line;
        std::getline(in, line);
        // The state follows the command's name, which is in parentheses.
        if (const auto name = line.rfind(')'); name != std::string::npos && line.compare(name, 3, ") T") == 0)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "not stopped within 20 s";
}

// Sees a copy open the working file in `folder` and close it unwritten, as a
// second start does, once its signal handlers are in place, on finding the
// file held. The first copy opens it so too while it starts: it is to be
// stopped before this watches.
class SecondStartLooking {
public:
    explicit SecondStartLooking(const RunFolder &folder)
        : watch_(::inotify_init1(IN_CLOEXEC))
    {
        ::inotify_add_watch(watch_, folder.workingFile().c_str(), IN_CLOSE_NOWRITE);
    }
    ~SecondStartLooking() { ::close(watch_); }
    SecondStartLooking(const SecondStartLooking &) = delete;
    SecondStartLooking &operator=(const SecondStartLooking &) = delete;
    bool seenWithin(std::chrono::milliseconds limit)
    {
        pollfd looked{watch_, POLLIN, 0};
        return ::poll(&looked, 1, int(limit.count())) == 1;
    }

private:
    int watch_;
};

// The first copy stopped, its socket's backlog full of connections closed
// before it could accept them: a second start can connect to nothing, and
// neither hangs in connecting nor outlives the signal that ends it. Resumed,
// the first copy drains its backlog, and the next start hands over.
TEST_P(StoppedFirstCopy, fullBacklog_secondStartEndsOnTheSignal)
{
    RunFolder folder;
    Program first = Start(folder);
    ASSERT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    ASSERT_TRUE(Stopped(first));
    SecondStartLooking looking(folder);
    int queued = 0;
    for (int fd; queued < 1000 && (fd = ConnectToSocketIn(folder)) >= 0; ++queued)
        ::close(fd);
    EXPECT_EQ(errno, EAGAIN) << std::strerror(errno);
    ASSERT_LT(queued, 1000) << "the backlog never filled";

    Program second = Start(folder);
    EXPECT_TRUE(looking.seenWithin(20s)) << "the second start never looked at the working file";
    std::this_thread::sleep_for(GetParam().after);
    EXPECT_TRUE(EndsNormallyOn(second, GetParam().signal)) << Errors(folder);

    Signal(first, SIGCONT);
    EXPECT_TRUE(SecondStartHandsOver(folder));
    EXPECT_TRUE(EndsNormallyOn(first));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SecondStart, StoppedFirstCopy, ::testing::Values(
    SignalWhileWaiting{"SIGTERM_whileAsking", SIGTERM, 0ms},
    SignalWhileWaiting{"SIGINT_whileAsking", SIGINT, 0ms},
    SignalWhileWaiting{"SIGTERM_afterSayingItDoesNotAnswer", SIGTERM, 3000ms}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

// Where the copy that holds the working file can make no socket (here a
// folder stands at its name), it says so and runs on; a second start finds
// no one to ask, and ends on its signal all the same.
TEST(SingleCopySocket, noSocketCanBeMade_theFirstCopySaysSo_andASecondStartEnds)
{
    RunFolder folder;
    fs::create_directory(folder.socket());
    Program first = Start(folder);
    ASSERT_TRUE(WaitForPath(folder.workingFile())) << Errors(folder);
    const std::string said = "无法在“" + folder.path().string() + "”中建立套接字";
    for (const auto end = Clock::now() + 20s; Errors(folder).find(said) == std::string::npos && Clock::now() < end;)
        std::this_thread::sleep_for(10ms);
    EXPECT_NE(Errors(folder).find(said), std::string::npos) << Errors(folder);

    ASSERT_TRUE(Stopped(first));
    SecondStartLooking looking(folder);
    Program second = Start(folder);
    EXPECT_TRUE(looking.seenWithin(20s)) << "the second start never looked at the working file";
    EXPECT_TRUE(EndsNormallyOn(second)) << Errors(folder);
    Signal(first, SIGCONT);
    EXPECT_TRUE(EndsNormallyOn(first));
}

// A runtime folder whose path is too long for a socket address: the socket
// lies in the folder all the same, and the second start hands over.
TEST(SingleCopySocket, folderTooDeepForASocket_secondStartStillHandsOver)
{
    RunFolder folder(std::string(100, 'd'));
    ASSERT_GT(folder.socket().string().size(), sizeof(sockaddr_un::sun_path));
    Program first = Start(folder);
    ASSERT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    EXPECT_TRUE(SecondStartHandsOver(folder));
    EXPECT_TRUE(EndsNormallyOn(first));
    EXPECT_FALSE(fs::exists(folder.workingFile()));
    EXPECT_FALSE(fs::exists(folder.socket()));
}

// The abstract sockets `pid` listens on, by their names.
std::vector<std::string> AbstractSocketsOf(pid_t pid)
{
    std::vector<std::string> inodes;
    for (const auto &entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.starts_with("socket:["))
            inodes.push_back(target.substr(8, target.size() - 9));
    }
    std::vector<std::string> names;
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, references, protocol, flags, type, state, inode, path;
        fields >> slot >> references >> protocol >> flags >> type >> state >> inode >> path;
        const bool listening = flags == "00010000";
        if (listening && path.starts_with('@') && std::ranges::find(inodes, inode) != inodes.end())
            names.push_back(path.substr(1));
    }
    return names;
}

// The address of the abstract socket `name`: a leading NUL, then the name.
struct AbstractAddress {
    explicit AbstractAddress(const std::string &name)
        : length(socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size()))
    {
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.data(), std::min(name.size(), sizeof address.sun_path - 1));
    }
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&address); }
    sockaddr_un address{};
    socklen_t length;
};

// A listening socket at the abstract `name` with room for `backlog` waiting
// connections; -1 when it cannot be made.
int ListenAbstract(const std::string &name, int backlog)
{
    const AbstractAddress address(name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, address.get(), address.length) != 0 || ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ConnectAbstract(const std::string &name)
{
    const AbstractAddress address(name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (::connect(fd, address.get(), address.length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection to the socket in `folder` through a descriptor of the folder,
// as a path too long for an address is reached; -1 when there is none.
int ConnectThroughFolder(const fs::path &folder)
{
    const int directory = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/orvessa-window.socket", directory);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(directory);
    if (connected)
        return fd;
    ::close(fd);
    return -1;
}

// What `fd` gives within `limit`, up to its end or `most` bytes.
std::string ReadFor(int fd, std::chrono::milliseconds limit, std::size_t most = std::string::npos)
{
    std::string got;
    const auto end = Clock::now() + limit;
    while (got.size() < most) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd ready{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, int(left)) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, most - got.size()));
        if (n <= 0)
            break;
        got.append(buffer, std::size_t(n));
    }
    return got;
}

// A child process running `body`, which reports through the descriptor it
// is given. Waited for when it goes: one that does not end of itself is
// ended with end().
class Child {
public:
    explicit Child(const std::function<void(int report)> &body)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            body(ends[1]);
            ::_exit(0);
        }
        ::close(ends[1]);
        report_ = ends[0];
    }
    ~Child()
    {
        ::close(report_);
        end(0);
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    std::string read(std::chrono::milliseconds limit, std::size_t most = std::string::npos)
    {
        return pid_ > 0 ? ReadFor(report_, limit, most) : std::string();
    }
    // Sends `signal` (none: 0), then waits for the child to end.
    void end(int signal)
    {
        if (pid_ <= 0)
            return;
        if (signal != 0)
            ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int report_ = -1;
};

// A child that has become the user `uid` (the test keeps its own) before it
// runs `body`. A peer that hangs up is one of the outcomes it reports, so a
// write to it must not end the child.
Child AsUser(uid_t uid, const std::function<void(int report)> &body)
{
    return Child([&](int report) {
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(1);
        ::signal(SIGPIPE, SIG_IGN);
        body(report);
    });
}

void Report(int fd, const std::string &text)
{
    [[maybe_unused]] const auto written = ::write(fd, text.data(), text.size());
}

// The socket is made in place: no temporary folder beside it, which a kill
// during start-up would leave behind, is ever created in the runtime folder.
TEST(SingleCopySocket, startUp_createsNothingHiddenInTheFolder)
{
    RunFolder folder;
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.path().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    Program program = Start(folder);
    EXPECT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    EXPECT_TRUE(EndsNormallyOn(program));

    std::vector<std::string> hidden;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t size; (size = ::read(watch, events, sizeof events)) > 0;)
        for (const char *at = events; at < events + size;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if (event->len > 0 && event->name[0] == '.')
                hidden.emplace_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_TRUE(hidden.empty()) << "created " << hidden.front();
}

// In a folder too deep for a socket address, another user finds no socket of
// the program's to connect to, neither in the abstract namespace, which
// anyone may reach, nor through the folder: no flood of its connections
// reaches the window.
TEST(SingleCopySocket, deepFolder_anotherUserReachesNoSocket)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can connect as another user";
    RunFolder folder(std::string(100, 'd'));
    Program program = Start(folder);
    ASSERT_TRUE(WaitForPath(folder.workingFile())) << Errors(folder);
    EXPECT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    const std::vector<std::string> abstract = AbstractSocketsOf(program.pid);
    Child stranger = AsUser(Nobody, [&](int report) {
        int reached = 0;
        for (const std::string &name : abstract)
            if (const int fd = ConnectAbstract(name); fd >= 0)
                reached += ::close(fd) == 0;
        if (const int fd = ConnectThroughFolder(folder.path()); fd >= 0)
            reached += ::close(fd) == 0;
        Report(report, reached == 0 ? "none" : "reached " + std::to_string(reached));
    });
    EXPECT_EQ(stranger.read(10s), "none");
    EXPECT_TRUE(EndsNormallyOn(program));
}

// The abstract socket name the program once listened at in `folder`, which
// anyone could compute: the user and a digest of the folder's path.
std::string PredictableAbstractName(const fs::path &folder)
{
    const std::string command = "printf %s '" + folder.string() + "' | sha256sum";
    FILE *digest = ::popen(command.c_str(), "r");
    char hex[33] = {};
    const bool read = digest && std::fread(hex, 1, 32, digest) == 32;
    if (digest)
        ::pclose(digest);
    return read ? "orvessa-window-" + std::to_string(::geteuid()) + '-' + hex : std::string();
}

// What another user does at that name before the program starts: listens
// with its backlog full of a connection of its own, or answers as the
// program would.
struct Squatter {
    const char *name;
    bool answers;
};

void PrintTo(const Squatter &squatter, std::ostream *out)
{
    *out << squatter.name;
}

class SquattedName : public ::testing::TestWithParam<Squatter> {};

// It can neither keep the program from listening nor answer in its place:
// the second start hands over to the first, and the squatter hears nothing.
TEST_P(SquattedName, secondStartHandsOverToTheFirstAllTheSame)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can listen as another user";
    RunFolder folder(std::string(100, 'd'));
    const std::string name = PredictableAbstractName(folder.path());
    ASSERT_FALSE(name.empty());
    const bool answers = GetParam().answers;
    // It reports "L" once listening, then "C" for each connection and
    // whatever that sends.
    Child squatter = AsUser(Nobody, [&](int report) {
        const int listening = ListenAbstract(name, answers ? 16 : 0);
        if (listening < 0 || (!answers && ConnectAbstract(name) < 0))
            return;
        Report(report, "L");
        // Until the test lets go of its end of the report.
        for (pollfd test{report, 0, 0}; ::poll(&test, 1, 0) == 0;) {
            pollfd ready{listening, POLLIN, 0};
            if (!answers || ::poll(&ready, 1, 50) <= 0) {
                std::this_thread::sleep_for(50ms);
                continue;
            }
            const int request = ::accept(listening, nullptr, nullptr);
            const std::string got = ReadFor(request, 300ms);
            Report(report, "C" + got);
            Report(request, "shown\n");
            ::close(request);
        }
    });
    ASSERT_EQ(squatter.read(5s, 1), "L") << "could not listen in the program's place";

    Program first = Start(folder);
    EXPECT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    EXPECT_TRUE(SecondStartHandsOver(folder));
    EXPECT_TRUE(EndsNormallyOn(first));
    EXPECT_EQ(squatter.read(100ms), "");
}

INSTANTIATE_TEST_SUITE_P(AnotherUser, SquattedName,
                         ::testing::Values(Squatter{"listensWithAFullBacklog", false}, Squatter{"answers", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The program run as nobody, in `folder`, which becomes nobody's: the test,
// as root, is then another user who can reach its socket.
Program StartAsNobody(const RunFolder &folder)
{
    for (const fs::path &own : {folder.home(), folder.path()})
        EXPECT_EQ(::chown(own.c_str(), Nobody, Nobody), 0);
    return Start(folder, {}, nullptr, [] {
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(126);
    });
}

// The answer to a request sent on `fd`; empty when it ends without one.
std::string AnswerTo(int fd, const std::string &request)
{
    pollfd writable{fd, POLLOUT, 0};
    if (::poll(&writable, 1, 5000) != 1 || ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0)
        return {};
    return ReadFor(fd, 5s);
}

// A line of the same user's and what it gets: a request to show, with or
// without a launch token, is answered, one whose token is malformed as well
// (the token left aside); anything else, or anything longer than the longest
// request, gets no answer.
struct RequestLine {
    const char *name;
    std::string line;
    bool answered;
};

void PrintTo(const RequestLine &request, std::ostream *out)
{
    *out << request.name;
}

class ShowRequestLine : public ::testing::TestWithParam<RequestLine> {};

TEST_P(ShowRequestLine, isAnsweredOnlyWhenItAsksToShow)
{
    RunFolder folder;
    Program program = Start(folder);
    ASSERT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    const int fd = ConnectToSocketIn(folder);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(AnswerTo(fd, GetParam().line), GetParam().answered ? "shown\n" : "");
    ::close(fd);
    EXPECT_TRUE(SecondStartHandsOver(folder));
    EXPECT_TRUE(EndsNormallyOn(program));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Requests, ShowRequestLine, ::testing::Values(
    RequestLine{"plain", "show\n", true},
    RequestLine{"withAToken", "show 2f6c9e1a-3b7d_TIME0\n", true},
    RequestLine{"withTheLongestToken", "show " + std::string(255, 't') + "\n", true},
    RequestLine{"withATokenTooLong", "show " + std::string(256, 't') + "\n", true},
    RequestLine{"withAnEmptyToken", "show \n", true},
    RequestLine{"withASpaceInTheToken", "show a b\n", true},
    RequestLine{"withAControlCharacter", "show a\tb\n", true},
    RequestLine{"longerThanTheLongest", "show " + std::string(257, 't') + "\n", false},
    RequestLine{"anotherWord", "shows\n", false},
    RequestLine{"twoLines", "show\nshow\n", false},
    RequestLine{"unended", "show", false}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

// Another user's request (root's, who alone can reach the socket in the
// user's folder) gets no answer, where the user's own does.
TEST(SingleCopySocket, anotherUsersRequest_isDroppedUnanswered)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run the program as another user";
    RunFolder folder;
    Program program = StartAsNobody(folder);
    ASSERT_TRUE(WaitUntilUp(folder)) << Errors(folder);
    const int roots = ConnectToSocketIn(folder);
    ASSERT_GE(roots, 0) << std::strerror(errno);
    EXPECT_EQ(AnswerTo(roots, "show\n"), "");
    ::close(roots);
    Child own = AsUser(Nobody, [&](int report) {
        const int fd = ConnectToSocketIn(folder);
        Report(report, fd < 0 ? "no connection" : AnswerTo(fd, "show\n"));
    });
    EXPECT_EQ(own.read(10s), "shown\n");
    EXPECT_TRUE(EndsNormallyOn(program));
}

// A listener of another user's at the socket's path (root's, which alone
// could put one in the user's folder) is no copy at all: a second start
// never sends it the request, and ends on its signal.
TEST(SingleCopySocket, anotherUsersListenerInTheFolder_isNeverAsked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run the program as another user";
    RunFolder folder;
    // The working file, held as a running copy holds it.
    const int held = ::open(folder.workingFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::fchown(held, Nobody, Nobody), 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, folder.socket().c_str(), sizeof address.sun_path - 1);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 16), 0);
    fs::permissions(folder.socket(), fs::perms::all);

    Program second = StartAsNobody(folder);
    // Each connection is read for what it sends and answered as the program would.
    std::string heard;
    for (const auto end = Clock::now() + 10s; heard.size() < 3 && Clock::now() < end;) {
        pollfd ready{listening, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        const int request = ::accept(listening, nullptr, nullptr);
        heard += "C" + ReadFor(request, 300ms);
        ::send(request, "shown\n", 6, MSG_NOSIGNAL);
        ::close(request);
    }
    EXPECT_FALSE(heard.empty()) << "the second start never came to the listener\n" << Errors(folder);
    EXPECT_EQ(heard.find_first_not_of('C'), std::string::npos) << "it sent its request: " << heard;
    EXPECT_TRUE(EndsNormallyOn(second)) << Errors(folder);
    ::close(listening);
    ::close(held);
}

// What the X server holds: top-level windows, their stacking and the focus.
class X11View {
public:
    explicit X11View(const std::string &display)
        : connection_(xcb_connect(display.c_str(), nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        pidAtom_ = orvessa::testing::InternAtom(connection_, "_NET_WM_PID");
    }
    ~X11View() { xcb_disconnect(connection_); }
    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    // The viewable children of the root, bottom to top.
    std::vector<xcb_window_t> stacking() const
    {
        std::vector<xcb_window_t> shown;
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree)
            return shown;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                shown.push_back(children[i]);
            std::free(attributes);
        }
        std::free(tree);
        return shown;
    }
    std::vector<xcb_window_t> windowsOf(pid_t pid) const
    {
        std::vector<xcb_window_t> windows;
        for (xcb_window_t window : stacking()) {
            xcb_get_property_reply_t *property = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (property && xcb_get_property_value_length(property) == 4
                && *static_cast<const std::uint32_t *>(xcb_get_property_value(property)) == std::uint32_t(pid))
                windows.push_back(window);
            std::free(property);
        }
        return windows;
    }
    xcb_window_t focus() const
    {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t window = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        return window;
    }
    // A window of the test's own over the whole screen, on top. It leaves the
    // keyboard focus alone: a client that takes it with a later time stamp than
    // the program's last event would make the server refuse the program's own
    // request for it, whatever the program did.
    xcb_window_t cover()
    {
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1280, 1024, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(connection_, window);
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        return window;
    }

    // What a window manager hears from clients on the root window: startup
    // notification messages, whole, and requests to activate a window.
    struct ActivationRequest {
        xcb_window_t window;
        std::uint32_t source;
        std::uint32_t time;
    };
    struct Heard {
        std::vector<std::string> startupMessages;
        std::vector<ActivationRequest> activations;
    };
    // From now on the test stands in for a window manager that supports
    // _NET_ACTIVE_WINDOW, and hears what clients send it.
    void standInForAWindowManager()
    {
        const xcb_atom_t supported[] = {activeWindowAtom_};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_,
                            orvessa::testing::InternAtom(connection_, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1,
                            supported);
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    // What it heard, until `until` holds of it or `limit` has passed.
    Heard hear(std::chrono::milliseconds limit, const std::function<bool(const Heard &)> &until)
    {
        std::map<xcb_window_t, std::string> pieces;
        const auto end = Clock::now() + limit;
        while (!until(heard_) && Clock::now() < end) {
            xcb_generic_event_t *event = xcb_poll_for_event(connection_);
            if (!event) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
                if (message->type == activeWindowAtom_)
                    heard_.activations.push_back({message->window, message->data.data32[0], message->data.data32[1]});
                if (message->type == startupBeginAtom_)
                    pieces[message->window].clear();
                if (message->type == startupBeginAtom_ || message->type == startupMoreAtom_) {
                    const char *data = reinterpret_cast<const char *>(message->data.data8);
                    const std::size_t length = strnlen(data, 20);
                    pieces[message->window].append(data, length);
                    if (length < 20)
                        heard_.startupMessages.push_back(std::move(pieces[message->window]));
                }
            }
            std::free(event);
        }
        return heard_;
    }

private:
    xcb_connection_t *connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t pidAtom_ = XCB_NONE;
    xcb_atom_t activeWindowAtom_ = orvessa::testing::InternAtom(connection_, "_NET_ACTIVE_WINDOW");
    xcb_atom_t startupBeginAtom_ = orvessa::testing::InternAtom(connection_, "_NET_STARTUP_INFO_BEGIN");
    xcb_atom_t startupMoreAtom_ = orvessa::testing::InternAtom(connection_, "_NET_STARTUP_INFO");
    Heard heard_;
};

xcb_window_t WaitForWindowOf(const X11View &view, pid_t pid)
{
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end) {
        if (const auto windows = view.windowsOf(pid); !windows.empty())
            return windows.front();
        std::this_thread::sleep_for(20ms);
    }
    return XCB_NONE;
}

class OnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        try {
            server.emplace();
        } catch (const std::runtime_error &error) {
            GTEST_SKIP() << error.what();
        }
    }
    // Starts the first copy on the server: its window once that is up and
    // the copy listens, XCB_NONE otherwise.
    xcb_window_t startFirstCopy(const X11View &view, Program &first)
    {
        first = Start(folder, server->display());
        const xcb_window_t window = WaitForWindowOf(view, first.pid);
        return window != XCB_NONE && WaitUntilUp(folder) ? window : XCB_NONE;
    }
    std::optional<orvessa::testing::Xvfb> server;
    RunFolder folder;
};

// A second start while a window runs: it ends within three seconds having
// shown no window, and the running window is on top with the keyboard focus.
TEST_F(OnX11, secondStart_raisesTheRunningWindowAndShowsNone)
{
    X11View view(server->display());
    ASSERT_TRUE(view.connected());
    Program first;
    const xcb_window_t window = startFirstCopy(view, first);
    ASSERT_NE(window, XCB_NONE) << Errors(folder);
    const xcb_window_t cover = view.cover();
    ASSERT_EQ(view.stacking().back(), cover);
    struct stat before {};
    ASSERT_EQ(::stat(folder.workingFile().c_str(), &before), 0);

    const auto started = Clock::now();
    Program second = Start(folder, server->display());
    std::optional<int> status;
    bool secondShowedAWindow = false;
    while (!status && Clock::now() - started < 3s) {
        secondShowedAWindow = secondShowedAWindow || !view.windowsOf(second.pid).empty();
        status = WaitFor(second, 10ms);
    }
    Stop(second);
    ASSERT_TRUE(status) << "still running after 3 s";
    EXPECT_TRUE(ExitedNormally(*status)) << *status;
    EXPECT_FALSE(secondShowedAWindow);

    const auto end = Clock::now() + 3s;
    while ((view.stacking().back() != window || view.focus() != window) && Clock::now() < end)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(view.stacking().back(), window) << "not raised";
    EXPECT_EQ(view.focus(), window) << "not activated";
    struct stat after {};
    ASSERT_EQ(::stat(folder.workingFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(HoldsTheFileAtThePath(first.pid, folder.workingFile()));

    EXPECT_TRUE(EndsNormallyOn(first));
    EXPECT_FALSE(fs::exists(folder.workingFile()));
}

// A second start that its launcher gave a startup id: the running copy ends
// that launch's feedback, which the second start, showing no window, never
// would, and asks the window manager to activate its window with the time
// the id carries (the time of the user's action), where it carries one.
struct StartupId {
    const char *name;
    std::string id;
    std::optional<std::uint32_t> time;
};

void PrintTo(const StartupId &startup, std::ostream *out)
{
    *out << startup.name;
}

class OnX11WithAStartupId : public OnX11, public ::testing::WithParamInterface<StartupId> {};

TEST_P(OnX11WithAStartupId, secondStart_endsTheLaunchFeedback_andActivatesWithItsTime)
{
    X11View view(server->display());
    ASSERT_TRUE(view.connected());
    Program first;
    const xcb_window_t window = startFirstCopy(view, first);
    ASSERT_NE(window, XCB_NONE) << Errors(folder);
    view.standInForAWindowManager();

    const std::string id = GetParam().id;
    Program second = StartWith({"XDG_RUNTIME_DIR=" + folder.path().string(), "HOME=" + folder.home().string(),
                                "QT_QPA_PLATFORM=xcb", "DISPLAY=" + server->display(), "DESKTOP_STARTUP_ID=" + id},
                               folder.path());
    EXPECT_TRUE(EndsNormallyWithin(second, 10s)) << Errors(folder);
    const auto withTheId = [&](const X11View::ActivationRequest &request) {
        return request.window == window && GetParam().time && request.time == *GetParam().time;
    };
    const X11View::Heard heard = view.hear(3s, [&](const X11View::Heard &heard) {
        return !heard.startupMessages.empty()
               && (!GetParam().time || std::ranges::any_of(heard.activations, withTheId));
    });
    EXPECT_EQ(heard.startupMessages, std::vector<std::string>{"remove: ID=" + id});
    if (GetParam().time) {
        EXPECT_TRUE(std::ranges::any_of(heard.activations, withTheId)) << heard.activations.size() << " requests";
        for (const auto &request : heard.activations)
            EXPECT_EQ(request.source, 1u) << "not as an application's request";
    }
    EXPECT_TRUE(EndsNormallyOn(first));
}

INSTANTIATE_TEST_SUITE_P(Launchers, OnX11WithAStartupId,
                         ::testing::Values(StartupId{"withATime", "openbox/orvessa/4242-0-host_TIME123456", 123456u},
                                           // Longer than one piece of a message many times over.
                                           StartupId{"long", "launcher/" + std::string(200, 'n') + "_TIME7", 7u},
                                           StartupId{"withoutATime", "launcher-1234", std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

// The X server goes away under a running window: Qt ends the program, and
// the working file goes with it.
TEST_F(OnX11, lostXConnection_leavesNoWorkingFile)
{
    X11View view(server->display());
    ASSERT_TRUE(view.connected());
    Program program = Start(folder, server->display());
    ASSERT_NE(WaitForWindowOf(view, program.pid), XCB_NONE) << Errors(folder);
    ASSERT_TRUE(WaitUntilUp(folder));
    server->stop();
    const auto status = WaitFor(program, 20s);
    Stop(program);
    ASSERT_TRUE(status) << "the program outlived its X server";
    EXPECT_FALSE(fs::exists(folder.workingFile()));
    EXPECT_FALSE(fs::exists(folder.socket()));
}

} // namespace
