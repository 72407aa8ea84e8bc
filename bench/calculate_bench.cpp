// How long the formula takes alone, and a whole click of 计算 on a window held in memory
// (ten reads with conversion, the formula, ten writes with text making).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "core/discharge.h"
#include "runtime/variant.h"
#include "memory_window.h"
#include "ui/calculate_command.h"

namespace {

using namespace veltrane;

void BM_CalculateDischarge(benchmark::State& state) {
    core::Form1Fields f;
    const double inputs[] = {30, 5, 33, 3, 2.5, 8, 1.5, 2, 100, 200};
    runtime::Variant* targets[] = {&f.H1, &f.H2, &f.Hd, &f.m1, &f.m2, &f.h, &f.m, &f.b, &f.k, &f.L};
    for (int i = 0; i < 10; ++i) *targets[i] = runtime::Variant::fromDouble(inputs[i]);
    for (auto _ : state) {
        core::CalculateDischarge(f);
        benchmark::DoNotOptimize(f.Q);
    }
}
BENCHMARK(BM_CalculateDischarge);

void BM_CalculateCommand(benchmark::State& state) {
    ui::testing::MemoryWindow window;
    const char16_t* typed[] = {u"30", u"5", u"33", u"3", u"2.5", u"8", u"1.5", u"2", u"100", u"", u"200"};
    for (int i = 0; i < 11; ++i) window.box("Text" + std::to_string(i + 1)).text = typed[i];
    core::Form1Fields fields;
    for (auto _ : state) {
        ui::calculateCommand(window, fields);
        benchmark::DoNotOptimize(window.box("Text10").text.data());
    }
}
BENCHMARK(BM_CalculateCommand);

}  // namespace
