// Memory stays flat however long the table: after the first batches, rows reuse the buffers
// of the rows before them, and rows that wait for the end of the run wait on the disk; and
// when memory runs out anywhere in a run, the run ends cleanly.
// Its own program, because it replaces the global operator new.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "batch/batch_run.h"
#include "batch/program.h"
#include "files/memory_streams.h"
#include "tests/batch/program_fixture.h"
#include "tests/batch/table_generator.h"

namespace {

std::atomic<long long> allocations{0};
// The allocation that finds no memory, counted as allocations counts them; 0: none.
std::atomic<long long> failingAllocation{0};
// Bytes held by what operator new gave out, and the most held at once since the last reset.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

std::size_t sizeOf(void* memory) {
#ifdef _WIN32
    return _msize(memory);
#else
    return malloc_usable_size(memory);
#endif
}

void release(void* memory) {
    if (memory != nullptr) liveBytes -= static_cast<long long>(sizeOf(memory));
    std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) {
    if (++allocations == failingAllocation) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        const long long live = liveBytes += static_cast<long long>(sizeOf(memory));
        long long peak = peakBytes;
        while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
        }
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { release(memory); }
void operator delete(void* memory, std::size_t) noexcept { release(memory); }

namespace veltrane::batch {
namespace {

long long allocationsToRun(std::size_t rows) {
    files::MemorySource source(testing::generateTable(rows, 3, {.caseNames = true, .failingRows = false}), 1 << 16);
    files::MemorySink sink;
    sink.text.reserve(rows * 200);  // the sink's growth is not the program's
    const long long before = allocations;
    runBatch(source, sink, {});
    return allocations - before;
}

TEST(Allocation, NoneGrowsWithTheRows) { EXPECT_EQ(allocationsToRun(20'000), allocationsToRun(80'000)); }

using PeakMemory = testing::ProgramFixture;

// With --sheet and the rows going to standard output, the rows wait until the sheet is whole,
// as they do in -o's temporary file: on the disk. Memory is the same on both paths, a few
// times the longest row, not the whole table.
TEST_F(PeakMemory, RowsThatWaitForTheSheetTakeNoMemory) {
    constexpr std::size_t kLabelBytes = std::size_t{2} << 20;
    constexpr int kRows = 40;
    std::string table = testing::quantityHeader() + ",case\n";
    for (int row = 0; row < kRows; ++row)
        table += testing::workedExampleRow() + "," + std::string(kLabelBytes, 'a') + "\n";
    const std::string input = file("long.csv", &table);
    const auto peakOf = [&](const std::vector<std::string>& arguments) {
        output.text.reserve(table.size() + (std::size_t{1} << 20));  // the test's sink is not the program's
        peakBytes = liveBytes.load();
        const long long before = liveBytes;
        EXPECT_EQ(run(arguments), kAllRowsComputed) << error.text;
        return peakBytes - before;
    };
    const long long toFile = peakOf({input, "-o", file("out.csv"), "--sheet", file("a.html")});
    const long long toStandardOutput = peakOf({input, "--sheet", file("b.html")});
    EXPECT_EQ(output.text, contents(file("out.csv")));
    EXPECT_LT(toStandardOutput, toFile + static_cast<long long>(kLabelBytes)) << toFile;
    EXPECT_LT(toStandardOutput, static_cast<long long>(kRows / 2 * kLabelBytes));
}

using OutOfMemory = testing::ProgramFixture;

// Whichever allocation of a run finds no memory, the run either recovers and writes the whole
// result, or ends with status 2 and says so in Chinese, leaving the earlier result as it was;
// it never crashes and never leaves a temporary file behind. Each allocation fails in turn.
TEST_F(OutOfMemory, AtAnyAllocationTheRunEndsCleanly) {
    const std::string table = testing::generateTable(300, 5);
    const std::string input = file("cases.csv", &table);
    const std::string earlier = "an earlier result\n";
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(std::string("threads ") + threads);
        const std::vector<std::string> arguments = {input, "--threads", threads, "-o", file("out.csv")};
        file("out.csv", &earlier);
        const long long before = allocations;
        ASSERT_EQ(run(arguments), kSomeRowsFailed);
        const long long perRun = allocations - before;
        const std::string result = contents(file("out.csv"));
        int failedRuns = 0;
        for (long long failing = 1; failing <= perRun; ++failing) {
            file("out.csv", &earlier);
            files::MemorySource noInput("");
            output.text.clear();
            error.text.clear();
            failingAllocation = allocations + failing;
            const int status = runProgram(arguments, {noInput, output, error, false, false});
            failingAllocation = 0;
            if (status == kRunFailed) {
                ++failedRuns;
                EXPECT_EQ(error.text, "veltrane-batch: 内存不足，计算没有完成\n") << "allocation " << failing;
                EXPECT_EQ(contents(file("out.csv")), earlier) << "allocation " << failing;
            } else {
                EXPECT_EQ(status, kSomeRowsFailed) << "allocation " << failing;
                EXPECT_EQ(contents(file("out.csv")), result) << "allocation " << failing;
            }
            EXPECT_EQ(folderListing(), (std::vector<std::string>{"cases.csv", "out.csv"})) << "allocation " << failing;
        }
        EXPECT_GT(failedRuns, 0);
    }
}

}  // namespace
}  // namespace veltrane::batch
