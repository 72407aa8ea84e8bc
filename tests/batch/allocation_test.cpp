// Memory stays flat however long the table: after the first batches, rows reuse the buffers
// of the rows before them; and when memory runs out anywhere in a run, the run ends cleanly.
// Its own program, because it replaces the global operator new.

#include <gtest/gtest.h>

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

}  // namespace

void* operator new(std::size_t size) {
    if (++allocations == failingAllocation) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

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
