// Opening a connection (libmdb read + copy into the working database) beside
// reading the file's bytes, for synthetic editions of 375 to 100,000 entries,
// with the open's cost per entry (CPU time) and its peak memory beside the
// file's size; after the table, each size's cost per entry against that at
// 10,000, which stays near 1 while opening grows in proportion to the
// edition. And one fuzzy search with our LIKE beside the same query text run
// by SQLite's built-in LIKE over the same rows (also the first search after
// opening, which folds the searched values), for 375, 10,000 and 50,000
// entries. The editions are made by the edition tool as the run needs them.

#include "RatioReporter.h"

#include "orvessa/data/Connection.h"
#include "orvessa/data/Query.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using orvessa::data::Connection;
using orvessa::data::Query;

const char FuzzySearchText[] = "Select * from data where 标题 like ? or 内容1 like ?";
// A keyword of the synthetic entries' 内容1 vocabulary that no entry holds:
// every row is compared in full, and no result rows are copied.
const char Pattern[] = "%鼻塞%";

class Editions {
public:
    ~Editions() { std::filesystem::remove_all(folder_); }

    static Editions &instance()
    {
        static Editions editions;
        return editions;
    }

    const std::filesystem::path &of(int entries)
    {
        auto found = paths_.find(entries);
        if (found != paths_.end())
            return found->second;
        const auto path = folder_ / ("synth" + std::to_string(entries) + ".mdb");
        const std::string command = std::string("\"") + ORVESSA_EDITION_TOOL + "\" synth " + std::to_string(entries)
                                    + " \"" + path.string() + "\"";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("could not make " + path.string());
        return paths_.emplace(entries, path).first->second;
    }

private:
    Editions()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvessa-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }

    std::filesystem::path folder_;
    std::map<int, std::filesystem::path> paths_;
};

std::string connectionStringFor(const std::filesystem::path &path)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string() + ";Persist Security Info=False";
}

constexpr double BytesPerMiB = 1024.0 * 1024.0;

// A figure from /proc/self/status, in MiB ("VmRSS", "VmHWM").
double statusMiB(const std::string &name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stod(line.substr(name.size() + 1)) / 1024.0; // given in kB
    }
    return 0;
}

// What the process held before any benchmark ran.
const double StartMiB = statusMiB("VmRSS");

// The most memory the process holds at once during `action`, above what it
// held at the start: the peak is reset first (Linux's clear_refs). Memory
// kept from earlier, smaller openings for reuse counts once, as the opening
// measured reuses it.
template <typename Action>
double peakMiBDuring(Action action)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    action();
    return statusMiB("VmHWM") - StartMiB;
}

void OursOpen(benchmark::State &state)
{
    const auto entries = state.range(0);
    const auto &path = Editions::instance().of(static_cast<int>(entries));
    Connection connection;
    connection.setConnectionString(connectionStringFor(path));
    const double peak = peakMiBDuring([&] {
        connection.open();
        connection.close();
    });
    for (auto _ : state) {
        connection.open();
        connection.close();
    }
    const auto fileSize = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * fileSize);
    state.counters["file_MiB"] = static_cast<double>(fileSize) / BytesPerMiB;
    state.counters["peak_MiB"] = peak;
    state.counters["per_entry"] = benchmark::Counter(
        static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor under any opening: the file's bytes read once.
void BaselineOpen(benchmark::State &state)
{
    const auto &path = Editions::instance().of(static_cast<int>(state.range(0)));
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
    std::vector<char> bytes(size);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The window's fuzzy search over the edition of `entries` entries.
struct FuzzySearch {
    explicit FuzzySearch(int entries)
    {
        connection.setConnectionString(connectionStringFor(Editions::instance().of(entries)));
        query.addText(FuzzySearchText);
        query.setParameter(0, Pattern);
        query.setParameter(1, Pattern);
    }
    Connection connection;
    Query query{connection};
};

void OursFuzzySearch(benchmark::State &state)
{
    FuzzySearch search(static_cast<int>(state.range(0)));
    Query &query = search.query;
    query.open(); // connects, and folds the searched values at their first comparison
    for (auto _ : state) {
        query.close();
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
    }
    state.counters["rows"] = query.recordCount();
}

// The first search after opening, which folds the searched values once.
void OursFirstFuzzySearch(benchmark::State &state)
{
    FuzzySearch search(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        search.connection.close();
        search.connection.open();
        state.ResumeTiming();
        search.query.open();
    }
}

// The same rows in an ordinary SQLite table, the same query text, SQLite's own
// LIKE; each result value copied out as the query does.
void BaselineFuzzySearch(benchmark::State &state)
{
    Connection connection;
    connection.setConnectionString(connectionStringFor(Editions::instance().of(static_cast<int>(state.range(0)))));
    Query all(connection);
    all.addText("Select * from data");
    all.open();

    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE data(编号 INTEGER, 标题 TEXT, 内容1 TEXT, 内容2 TEXT, 图片 TEXT)", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO data VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int row = 0; row < all.recordCount(); ++row) {
        for (int field = 0; field < 5; ++field) {
            const auto value = all.value(row, field);
            if (!value)
                sqlite3_bind_null(insert, field + 1);
            else if (field == 0)
                sqlite3_bind_int64(insert, 1, std::stoll(*value));
            else
                sqlite3_bind_text(insert, field + 1, value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    connection.close();

    std::int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *search = nullptr;
        sqlite3_prepare_v2(db, FuzzySearchText, -1, &search, nullptr);
        sqlite3_bind_text(search, 1, Pattern, -1, SQLITE_STATIC);
        sqlite3_bind_text(search, 2, Pattern, -1, SQLITE_STATIC);
        std::vector<std::string> values;
        rows = 0;
        while (sqlite3_step(search) == SQLITE_ROW) {
            ++rows;
            for (int field = 0; field < 5; ++field)
                values.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(search, field)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(search, field)));
        }
        sqlite3_finalize(search);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    sqlite3_close(db);
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(375)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
}

// Several openings at every size (one of 100,000 entries takes a second):
// the first opening of a run pays for memory that the later ones reuse.
void OpenSizes(benchmark::internal::Benchmark *b)
{
    Sizes(b);
    b->Arg(100000)->MinTime(3);
}

// The open's cost per entry at each size against that at 10,000.
class ScalingReporter : public orvessa_bench::RatioReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        RatioReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto perEntry = run.counters.find("per_entry");
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && perEntry != run.counters.end()
                && run.benchmark_name().rfind("OursOpen/", 0) == 0)
                perEntry_[std::stol(run.benchmark_name().substr(9))] = perEntry->second.value;
        }
    }

    void Finalize() override
    {
        RatioReporter::Finalize();
        const auto reference = perEntry_.find(10000);
        if (reference == perEntry_.end() || reference->second <= 0)
            return;
        std::printf("\n%-24s %14s %22s\n", "open of N entries", "us per entry", "per entry / at 10,000");
        for (const auto &[entries, seconds] : perEntry_)
            std::printf("%-24ld %14.3f %22.3f\n", entries, seconds * 1e6, seconds / reference->second);
    }

private:
    std::map<long, double> perEntry_;
};

} // namespace

BENCHMARK(OursOpen)->Apply(OpenSizes);
BENCHMARK(BaselineOpen)->Apply(OpenSizes);
BENCHMARK(OursFuzzySearch)->Apply(Sizes);
BENCHMARK(BaselineFuzzySearch)->Apply(Sizes);
BENCHMARK(OursFirstFuzzySearch)->Apply(Sizes);
// SQLite's LIKE has no first time: the same baseline, paired by name.
BENCHMARK(BaselineFuzzySearch)->Name("BaselineFirstFuzzySearch")->Apply(Sizes);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    ScalingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
