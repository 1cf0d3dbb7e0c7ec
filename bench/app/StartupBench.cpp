// Start-up time of the program as a whole process (launch, start-up with the
// embedded 375-entry edition, first paint, close) beside a bare window with
// the same widgets, launched alternately in the same run so that both meet
// the same machine. Reported: both times and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// Seconds from launch to exit; aborts the run when the program fails.
double RunProcess(const char *program, benchmark::State &state)
{
    char *const arguments[] = {const_cast<char *>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0
        || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError((std::string(program) + " did not start and close cleanly").c_str());
        return 0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void StartupUntilFirstPaint(benchmark::State &state)
{
    double bare = 0;
    double orvessa = 0;
    for (auto _ : state) {
        bare += RunProcess(BARE_PROBE, state);
        const double one = RunProcess(ORVESSA_PROBE, state);
        orvessa += one;
        state.SetIterationTime(one);
    }
    const double runs = double(state.iterations());
    state.counters["bare_window_ms"] = 1000 * bare / runs;
    state.counters["orvessa_ms"] = 1000 * orvessa / runs;
    state.counters["ratio"] = bare > 0 ? orvessa / bare : 0;
}

} // namespace

BENCHMARK(StartupUntilFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
