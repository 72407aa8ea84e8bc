// Rows per second of veltrane-batch on a generated ten-column case file, on one thread and
// on two; then 2,000 realistic cases with the finite-element check (--fem) on two threads,
// whose budget is 30 s. Usage: batch_throughput [ROWS] (default 2000000).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "batch/batch_run.h"
#include "files/byte_stream.h"
#include "files/streams.h"
#include "tests/batch/table_generator.h"

namespace {

using namespace veltrane::batch;
namespace files = veltrane::files;

// Counts what would be written, so that the figure is the program's and not the disk's.
class CountingSink : public ByteSink {
public:
    files::Status write(std::string_view bytes) override {
        bytes_ += bytes.size();
        return {};
    }
    std::uint64_t bytes_ = 0;
};

struct Timing {
    double wallSeconds;
    double processorSeconds;  // of every thread together: on a busy machine the fairer figure
};

Timing timeRun(const std::string& file, unsigned threads, bool fem = false) {
    files::InputFile input = valueOrRaise(files::InputFile::open(file));
    CountingSink sink;
    const std::clock_t processorStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    runBatch(input, sink, {',', threads, std::nullopt, fem});
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC};
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t rows = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2'000'000;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "veltrane-batch-throughput.csv";
    const std::string table = testing::generateTable(rows, 42, {.caseNames = false, .failingRows = false});
    std::ofstream(path, std::ios::binary) << table;
    std::printf("%zu rows, ten columns, %.1f MB\n", rows, static_cast<double>(table.size()) / 1e6);

    for (unsigned threads : {1u, 2u}) {
        Timing best{1e300, 0.0};
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Timing timing = timeRun(path.string(), threads);
            if (timing.wallSeconds < best.wallSeconds) best = timing;
        }
        std::printf("%u compute thread%s: %.0f rows/s (%.3f s; processor time %.3f s, %.0f ns a row)\n", threads,
                    threads == 1 ? "" : "s", static_cast<double>(rows) / best.wallSeconds, best.wallSeconds,
                    best.processorSeconds, best.processorSeconds * 1e9 / static_cast<double>(rows));
    }

    constexpr std::size_t kCheckedCases = 2000;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << testing::generateTable(kCheckedCases, 7, {.caseNames = false, .failingRows = false});
    const Timing checked = timeRun(path.string(), 2, true);
    std::printf(
        "%zu cases with --fem, 2 compute threads: %.1f s (processor time %.1f s, %.1f ms a case; budget 30 s%s)\n",
        kCheckedCases, checked.wallSeconds, checked.processorSeconds,
        checked.processorSeconds * 1e3 / static_cast<double>(kCheckedCases),
        checked.wallSeconds < 30 ? "" : ": OVER BUDGET");
    std::filesystem::remove(path);
}
