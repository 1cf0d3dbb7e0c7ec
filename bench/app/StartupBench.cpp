// Start-up as the user sees it, read from the X server: each program is
// launched on a private Xvfb, as after a fresh log-in (its own new home and
// runtime folder, the session's bus, no platform chosen for it), and timed from just before the
// launch to the first map of its window and to the last drawing into it
// before a quiet period, with its peak resident memory. Three programs,
// launched in turn within every round so that all meet the same machine: the
// program with its embedded edition, the bare window Qt alone makes from the
// same definition, and an empty QWidget (the cost of Qt itself). Reported:
// medians over the rounds and the program's figures beside the bare window's.

#include "../RatioReporter.h"
#include "SessionBus.h"
#include "WindowWatch.h"
#include "Xvfb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int DefaultRounds = 30;
// Longer than any pause between two drawings of one start-up.
constexpr std::chrono::milliseconds QuietPeriod(1500);
// The goal: the program within these of the bare window, in the same run.
constexpr double TimeRatioGoal = 1.15;
constexpr double MemoryGoalMiB = 10;

struct Program {
    std::string name; // prefix of the benchmarks' names, as RatioReporter pairs them
    std::string label;
    std::string path;
};

// The first three always, in this order; "--compare=PATH" adds another build
// of the program (an earlier one, say) to the same rounds.
std::vector<Program> ProgramsToRun(const std::string &compared)
{
    std::vector<Program> programs{
        {"Ours", "orvessa (embedded edition)", ORVESSA_PROGRAM},
        {"Baseline", "bare window, Qt classes only", BARE_WINDOW},
        {"EmptyQWidget", "empty QWidget", EMPTY_WIDGET_PROBE},
    };
    if (!compared.empty())
        programs.push_back({"Compared", "orvessa, compared build", compared});
    return programs;
}

struct Medians {
    double map = 0;
    double drawn = 0;
    double peakMiB = 0;
    double cpu = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Where the middle half of the values lies: the medians of the lower and the
// upper half (each taking the middle value of an odd count).
struct MiddleHalf {
    double low = 0;
    double high = 0;
};

MiddleHalf MiddleHalfOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto half = std::ptrdiff_t((values.size() + 1) / 2);
    return {Median({values.begin(), values.begin() + half}), Median({values.end() - half, values.end()})};
}

// How far the program's figures over the bare window's of the same round
// spread across the rounds.
struct RoundRatios {
    MiddleHalf map;
    MiddleHalf drawn;
};

struct Measured {
    std::vector<Medians> medians;
    RoundRatios ratios;
};

RoundRatios RatiosOfRounds(const std::vector<double> &ours, const std::vector<double> &oursDrawn,
                           const std::vector<double> &bare, const std::vector<double> &bareDrawn)
{
    std::vector<double> map, drawn;
    for (std::size_t round = 0; round < ours.size(); ++round) {
        map.push_back(ours[round] / bare[round]);
        drawn.push_back(oursDrawn[round] / bareDrawn[round]);
    }
    return {MiddleHalfOf(map), MiddleHalfOf(drawn)};
}

// The caller's environment with the X server, the session's bus and the
// launch's fresh private folders (the program writes its working file there);
// Qt picks the platform from the display, as in a desktop session.
std::vector<std::string> ChildEnvironment(const std::string &display, const std::string &bus, const std::string &home)
{
    static const char *const replaced[] = {"DISPLAY=",         "QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR=",         "HOME=",
                                           "WAYLAND_DISPLAY=", "XAUTHORITY=",      "DBUS_SESSION_BUS_ADDRESS="};
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry) {
        const bool drop = std::any_of(std::begin(replaced), std::end(replaced), [entry](const char *name) {
            return std::strncmp(*entry, name, std::strlen(name)) == 0;
        });
        if (!drop)
            environment.emplace_back(*entry);
    }
    environment.push_back("DISPLAY=" + display);
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
    environment.push_back("HOME=" + home);
    environment.push_back("XDG_RUNTIME_DIR=" + home + "/runtime");
    return environment;
}

// On a memory file system where there is one, as a desktop session's
// XDG_RUNTIME_DIR (/run/user/N) is: the program writes its working file there.
std::string MakePrivateHome()
{
    const std::filesystem::path memory("/dev/shm");
    const std::filesystem::path base =
        ::access(memory.c_str(), W_OK) == 0 ? memory : std::filesystem::temp_directory_path();
    std::string pattern = (base / "orvessa-startup-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a private folder");
    ::mkdir((pattern + "/runtime").c_str(), 0700);
    return pattern;
}

// One launch of each program per round, in an order that turns each round so
// that none always follows the same one; the first round only warms the
// caches and is not counted.
Measured MeasureInterleaved(const std::vector<Program> &programs, int rounds)
{
    const orvessa::testing::Xvfb server;
    const orvessa::testing::SessionBus bus;
    WindowWatch watch(server.display());

    const std::size_t count = programs.size();
    std::vector<std::vector<double>> map(count), drawn(count), peak(count), cpu(count);
    std::vector<LaunchResult> last(count);
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < count; ++turn) {
            const std::size_t p = (turn + std::size_t(round + 1)) % count;
            const std::string home = MakePrivateHome();
            const LaunchResult result =
                watch.launch(programs[p].path, ChildEnvironment(server.display(), bus.address(), home), QuietPeriod);
            std::filesystem::remove_all(home);
            last[p] = result;
            if (round < 0)
                continue;
            map[p].push_back(1000 * result.mapSeconds);
            drawn[p].push_back(1000 * result.drawnSeconds);
            peak[p].push_back(double(result.peakResidentKiB) / 1024);
            cpu[p].push_back(1000 * result.cpuSeconds);
        }
    }
    // A message box in place of the main window would be timed otherwise.
    if (last[0].width != last[1].width || last[0].height != last[1].height)
        throw std::runtime_error("orvessa showed a window of another size than the bare window's "
                                 "(a message box at start-up?)");

    Measured measured;
    for (std::size_t p = 0; p < count; ++p)
        measured.medians.push_back({Median(map[p]), Median(drawn[p]), Median(peak[p]), Median(cpu[p])});
    measured.ratios = RatiosOfRounds(map[0], drawn[0], map[1], drawn[1]);
    return measured;
}

void ReportMilliseconds(benchmark::State &state, double milliseconds, double peakMiB)
{
    for (auto _ : state)
        state.SetIterationTime(milliseconds / 1000);
    state.counters["peak_rss_MiB"] = peakMiB;
}

void PrintSummary(const std::vector<Program> &programs, const Measured &measured, int rounds)
{
    const std::vector<Medians> &m = measured.medians;
    std::printf("\nMedians of %d interleaved rounds (quiet period %lld ms):\n", rounds,
                static_cast<long long>(QuietPeriod.count()));
    std::printf("%-32s %10s %10s %10s %10s\n", "program", "map ms", "drawn ms", "peak MiB", "cpu ms");
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("%-32s %10.1f %10.1f %10.1f %10.1f\n", programs[p].label.c_str(), m[p].map, m[p].drawn,
                    m[p].peakMiB, m[p].cpu);
    const Medians &ours = m[0], &bare = m[1];
    const double mapRatio = ours.map / bare.map;
    const double drawnRatio = ours.drawn / bare.drawn;
    const double extraMiB = ours.peakMiB - bare.peakMiB;
    std::printf("orvessa / bare window: map %.3f, drawn %.3f, peak memory %+.1f MiB\n", mapRatio, drawnRatio, extraMiB);
    const RoundRatios &spread = measured.ratios;
    std::printf("  middle half of the rounds' own ratios: map %.3f .. %.3f, drawn %.3f .. %.3f\n", spread.map.low,
                spread.map.high, spread.drawn.low, spread.drawn.high);
    std::printf("orvessa / empty QWidget: map %.3f, drawn %.3f\n", ours.map / m[2].map, ours.drawn / m[2].drawn);
    if (m.size() > 3)
        std::printf("compared build / bare window: map %.3f, drawn %.3f, peak memory %+.1f MiB\n", m[3].map / bare.map,
                    m[3].drawn / bare.drawn, m[3].peakMiB - bare.peakMiB);
    const bool met = mapRatio <= TimeRatioGoal && drawnRatio <= TimeRatioGoal && extraMiB <= MemoryGoalMiB;
    std::printf("goal (map and drawn <= %.2f x bare window, memory <= bare + %.0f MiB): %s\n", TimeRatioGoal,
                MemoryGoalMiB, met ? "met" : "not met");
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // What Google Benchmark leaves: "--rounds=N" and "--compare=PATH".
    int rounds = DefaultRounds;
    std::string compared;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--compare=", 10) == 0)
            compared = argv[i] + 10;
    }

    const std::vector<Program> programs = ProgramsToRun(compared);
    Measured measured;
    try {
        measured = MeasureInterleaved(programs, rounds);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "start-up benchmark: %s\n", error.what());
        return 1;
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const Medians &m = measured.medians[p];
        const std::string &name = programs[p].name;
        benchmark::RegisterBenchmark((name + "TimeToMap").c_str(),
                                     [m](benchmark::State &state) { ReportMilliseconds(state, m.map, m.peakMiB); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "TimeToDrawn").c_str(),
                                     [m](benchmark::State &state) { ReportMilliseconds(state, m.drawn, m.peakMiB); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    orvessa_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintSummary(programs, measured, rounds);
    return 0;
}
