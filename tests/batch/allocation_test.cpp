// Memory stays flat however long the table: after the first batches, rows reuse the buffers
// of the rows before them. Its own program, because it replaces the global operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "batch/batch_run.h"
#include "tests/batch/memory_streams.h"
#include "tests/batch/table_generator.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace veltrane::batch {
namespace {

long long allocationsToRun(std::size_t rows) {
    testing::StringSource source(testing::generateTable(rows, 3, {.caseNames = true, .failingRows = false}), 1 << 16);
    testing::StringSink sink;
    sink.text.reserve(rows * 200);  // the sink's growth is not the program's
    const long long before = allocations;
    runBatch(source, sink, {});
    return allocations - before;
}

TEST(Allocation, NoneGrowsWithTheRows) { EXPECT_EQ(allocationsToRun(20'000), allocationsToRun(80'000)); }

}  // namespace
}  // namespace veltrane::batch
