// Writing a synthetic edition (generating the entries, converting and
// enciphering 内容2, writing the Jet 4 file) beside a plain sequential write
// of the same number of bytes. Each run happens in a child process, so that
// its peak resident memory is its own: the writer streams pages to disk, so
// its peak stays flat from 5,000 to 50,000 entries while the file grows
// tenfold.

#include "RatioReporter.h"
#include "orvessa/edition/EditionBuild.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

using namespace orvessa::edition;

namespace {

std::filesystem::path Target(const char *what)
{
    return std::filesystem::temp_directory_path()
           / ("orvessa-edition-bench-" + std::string(what) + "-" + std::to_string(getpid()) + ".mdb");
}

// Runs `job` in a child process; the child's peak resident memory in MiB.
double RunInChild(const std::function<void()> &job)
{
    const pid_t child = fork();
    if (child == 0) {
        try {
            job();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("benchmark child failed");
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

BuildOptions Options()
{
    return {"725", false, 46006.5};
}

// The size of the edition of n entries, from the Ours run (or made once).
std::uintmax_t EditionBytes(std::size_t entries)
{
    static std::map<std::size_t, std::uintmax_t> sizes;
    if (!sizes.contains(entries)) {
        const auto path = Target("size");
        BuildSyntheticEdition(entries, path, Options());
        sizes[entries] = std::filesystem::file_size(path);
        std::filesystem::remove(path);
    }
    return sizes[entries];
}

void Report(benchmark::State &state, std::uintmax_t bytes, double peakMiB)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peakMiB;
}

void OursWriteSyntheticEdition(benchmark::State &state)
{
    const auto entries = static_cast<std::size_t>(state.range(0));
    const auto path = Target("ours");
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, RunInChild([&] { BuildSyntheticEdition(entries, path, Options()); }));
    Report(state, EditionBytes(entries), peak);
    std::filesystem::remove(path);
}

void BaselineWriteSyntheticEdition(benchmark::State &state)
{
    const std::uintmax_t bytes = EditionBytes(static_cast<std::size_t>(state.range(0)));
    const auto path = Target("baseline");
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, RunInChild([&] {
                            const std::vector<char> chunk(64 * 1024, 'x');
                            std::ofstream out(path, std::ios::binary | std::ios::trunc);
                            for (std::uintmax_t left = bytes; left > 0;) {
                                const auto n = std::min<std::uintmax_t>(left, chunk.size());
                                out.write(chunk.data(), static_cast<std::streamsize>(n));
                                left -= n;
                            }
                            out.close();
                            if (!out)
                                throw std::runtime_error("baseline write failed");
                        }));
    Report(state, bytes, peak);
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(OursWriteSyntheticEdition)
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineWriteSyntheticEdition)
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

ORVESSA_BENCHMARK_MAIN();
