// The finite-element check of arbitrary dams: ten numbers of any bits (infinities, NaNs and
// subnormals among them) or of every size, from a few metres scaled by a power of two from the
// subnormal to beyond the Double range. Where the formula completes, the check ends, and either
// every number it reports, its flow net's points included, is finite, or it says why it was not
// made and reports no number at all.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fem/fem_check.h"
#include "runtime/error.h"
#include "tests/fuzz/fuzzed_dam.h"
#include "tests/support/dam_inputs.h"

using namespace veltrane;

namespace {

bool finite(core::SectionPoint point) { return std::isfinite(point.x) && std::isfinite(point.y); }

template <int Capacity>
bool finite(const fem::NetLine<Capacity>& line) {
    if (line.count < 0 || line.count > Capacity) return false;
    for (int i = 0; i < line.count; ++i) {
        const fem::NetPoint point = line.points[static_cast<std::size_t>(i)];
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    }
    return true;
}

bool finite(const fem::FlowNet& net) {
    bool all = finite(net.freeSurface);
    for (const auto& line : net.equipotentials) all = all && finite(line);
    for (const auto& line : net.streamLines) all = all && finite(line);
    return all;
}

bool empty(const fem::FlowNet& net) {
    bool none = net.freeSurface.count == 0;
    for (const auto& line : net.equipotentials) none = none && line.count == 0;
    for (const auto& line : net.streamLines) none = none && line.count == 0;
    return none;
}

bool everyNumberFinite(const fem::FemCheck& c) {
    for (const double value : {c.q, c.Q, c.deviation, c.outflow, c.qError, c.exitError, c.exitGradient, c.meshSize})
        if (!std::isfinite(value)) return false;
    return finite(c.exitPoint) && finite(c.exitGradientAt) && finite(c.net);
}

bool noNumber(const fem::FemCheck& c) {
    for (const double value : {c.q, c.Q, c.deviation, c.outflow, c.qError, c.exitError, c.exitGradient})
        if (value != 0) return false;
    return c.exitPoint.x == 0 && c.exitPoint.y == 0 && c.exitGradientAt.x == 0 && c.exitGradientAt.y == 0 &&
           empty(c.net);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const testing::DamInputs in = fuzzing::fuzzedDam(input);
    core::Form1Fields fields;
    testing::store(fields, in);
    try {
        core::CalculateDischarge(fields);
    } catch (const runtime::RuntimeError&) {
        return 0;  // no case for the check: the formula itself failed
    }
    // A mesh of eight rows runs every path of the default one's 32 (the same columns, faces
    // and iteration) in a sixteenth of the time, so that many more sections are tried.
    fem::FemOptions options;
    options.mesh.rows = 8;
    const fem::FemCheck check = fem::checkWithFem(fields, options);
    if (check.error == fem::FemError::None ? !everyNumberFinite(check) : !noNumber(check)) std::abort();
    return 0;
}
