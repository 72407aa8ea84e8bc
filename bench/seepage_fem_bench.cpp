// The finite-element check of a typical case, the worked example, as a row of --fem and the
// window's 计算书 make it (the default mesh and the one twice as coarse): its budget is 30 ms.
// The extremes, each in a process of its own, are fem_extremes'.
#include <benchmark/benchmark.h>

#include "fem/fem_check.h"
#include "tests/support/dam_inputs.h"

namespace {

using namespace veltrane;

void BM_FemCheckWorkedExample(benchmark::State& state) {
    const core::Form1Fields completed = testing::calculated({});
    for (auto _ : state) {
        const fem::FemCheck check = fem::checkWithFem(completed);
        benchmark::DoNotOptimize(check.q);
    }
    state.SetLabel("budget 30 ms");
}
BENCHMARK(BM_FemCheckWorkedExample)->Unit(benchmark::kMillisecond);

}  // namespace
