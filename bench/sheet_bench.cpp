// How long veltrane-batch --sheet takes for the calculation sheet of a table held in memory:
// each row read and computed once, its line of the result table and its page with the
// drawing. "reads" counts how often the table's bytes were read: once.
#include <benchmark/benchmark.h>

#include "batch/batch_run.h"
#include "batch/result_table.h"
#include "batch/sheet_writer.h"
#include "files/memory_streams.h"
#include "tests/batch/table_generator.h"

namespace {

using namespace veltrane::batch;

class CountingSource : public ByteSource {
public:
    explicit CountingSource(ByteSource& source) : source_(source) {}
    veltrane::files::Result<std::size_t> read(char* data, std::size_t size) override {
        veltrane::files::Result<std::size_t> got = source_.read(data, size);
        if (got.ok()) bytes += got.value();
        return got;
    }
    std::size_t bytes = 0;

private:
    ByteSource& source_;
};

void BM_SheetOfCases(benchmark::State& state) {
    const std::string table = testing::generateTable(static_cast<std::size_t>(state.range(0)), 11);
    std::size_t sheetBytes = 0;
    std::size_t bytesRead = 0;
    for (auto _ : state) {
        veltrane::files::MemorySource memory(table);
        CountingSource source(memory);
        veltrane::files::MemorySink result;
        veltrane::files::MemorySink sheetText;
        ResultTable resultTable(result);
        SheetWriter sheet("1.00", "2026-12-13");
        RowWriter* const writers[] = {&resultTable, &sheet};
        runBatch(source, writers, {});
        sheet.finish(sheetText);
        sheetBytes = sheetText.text.size();
        bytesRead = source.bytes;
        benchmark::DoNotOptimize(sheetText.text.data());
    }
    state.counters["MB"] = static_cast<double>(sheetBytes) / 1e6;
    state.counters["reads"] = static_cast<double>(bytesRead) / static_cast<double>(table.size());
}
BENCHMARK(BM_SheetOfCases)->Arg(1000)->Arg(static_cast<long>(kMostSheetCases))->Unit(benchmark::kMillisecond);

}  // namespace
