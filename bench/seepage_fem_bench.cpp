// The finite-element seepage check of one case, the worked example, on the default mesh: it
// must stay far below what a person notices when the calculation sheet opens (50 ms).
#include <benchmark/benchmark.h>

#include "fem/seepage_solver.h"
#include "tests/support/dam_inputs.h"

namespace {

using namespace veltrane;

void BM_SeepageFemWorkedExample(benchmark::State& state) {
    core::Form1Fields f;
    testing::store(f, {});
    for (auto _ : state) {
        const fem::FemSeepage s = fem::solveSeepage(f);
        benchmark::DoNotOptimize(s.q);
    }
}
BENCHMARK(BM_SeepageFemWorkedExample)->Unit(benchmark::kMillisecond);

}  // namespace
