// How long the formula takes alone, and a whole click of 计算 on a window held in memory
// (ten reads with conversion, the formula, ten writes with text making).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/discharge.h"
#include "core/quantities.h"
#include "runtime/number_text.h"
#include "runtime/variant.h"
#include "tests/support/memory_window.h"
#include "tests/support/worked_example.h"
#include "ui/calculate_command.h"
#include "ui/input_boxes.h"

namespace {

using namespace veltrane;
using testing::kWorkedExample;

std::u16string typed(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

void BM_CalculateDischarge(benchmark::State& state) {
    core::Form1Fields f;
    for (std::size_t i = 0; i < core::kInputQuantities.size(); ++i)
        f.*core::kInputQuantities[i].field =
            runtime::Variant::fromDouble(runtime::textToDouble(typed(kWorkedExample[i].text)));
    for (auto _ : state) {
        core::CalculateDischarge(f);
        benchmark::DoNotOptimize(f.Q);
    }
}
BENCHMARK(BM_CalculateDischarge);

void BM_CalculateCommand(benchmark::State& state) {
    ui::testing::MemoryWindow window;
    for (const testing::TypedInput& input : kWorkedExample) window.box(input.box).text = typed(input.text);
    core::Form1Fields fields;
    for (auto _ : state) {
        ui::calculateCommand(window, fields);
        benchmark::DoNotOptimize(window.box(ui::kDischargeBox).text.data());
    }
}
BENCHMARK(BM_CalculateCommand);

}  // namespace
