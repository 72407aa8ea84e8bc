// The finite-element check of the worked example as the window's 计算书 makes it: the first
// call in a fresh process, then the quickest of twenty. Built natively and as WebAssembly,
// where the first call also pays for the engine compiling the solver's code and for the memory
// it grows into; both must stay below the budget given on the command line, in ms.
// Usage: fem_first_call BUDGET_MS (exit status 1 when a call takes longer).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "fem/fem_check.h"
#include "tests/support/dam_inputs.h"

namespace {

using namespace veltrane;

double millisecondsOfOneCheck(const core::Form1Fields& completed) {
    const auto start = std::chrono::steady_clock::now();
    const fem::FemCheck check = fem::checkWithFem(completed);
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (check.error != fem::FemError::None) {
        std::printf("the worked example's check failed: %.*s\n",
                    static_cast<int>(fem::femErrorText(check.error).size()), fem::femErrorText(check.error).data());
        std::exit(1);
    }
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    const double budget = argc > 1 ? std::strtod(argv[1], nullptr) : 50;
    const core::Form1Fields completed = testing::calculated({});
    const double first = millisecondsOfOneCheck(completed);
    double quickest = first;
    for (int call = 0; call < 20; ++call) quickest = std::min(quickest, millisecondsOfOneCheck(completed));
    const bool within = first < budget;
    std::printf("The worked example's finite-element check: first call %.1f ms, then %.1f ms (budget %.0f ms%s)\n",
                first, quickest, budget, within ? "" : ": OVER BUDGET");
    return within ? 0 : 1;
}
