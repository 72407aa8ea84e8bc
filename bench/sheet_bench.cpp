// How long veltrane-batch --sheet takes to write the calculation sheet of 1,000 cases held in
// memory: reading the rows again, computing each, and every page with its drawing.
#include <benchmark/benchmark.h>

#include "batch/table_sheet.h"
#include "tests/batch/table_generator.h"

namespace {

using namespace veltrane::batch;

void BM_SheetOf1000Cases(benchmark::State& state) {
    TableInMemory table{testing::generateTable(1000, 11), 1000};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string sheet = sheetOfTable(table, ',', "1.00");
        bytes = sheet.size();
        benchmark::DoNotOptimize(sheet.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SheetOf1000Cases)->Unit(benchmark::kMillisecond);

}  // namespace
