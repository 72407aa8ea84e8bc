// Each check fails exactly on its condition and passes just inside it; none depends on
// another's fields.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/plausibility_checks.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::core {
namespace {

using runtime::Variant;

constexpr double kTiniest = std::numeric_limits<double>::denorm_min();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double below(double value) { return std::nextafter(value, -kInfinity); }

bool passes(const Form1Fields& f, Check check) { return plausibilityChecks(f)[static_cast<std::size_t>(check)].passed; }

TEST(PlausibilityChecks, WorkedExamplePassesEveryCheck) {
    const Form1Fields f = testing::calculated({});
    for (const CheckResult& result : plausibilityChecks(f))
        EXPECT_TRUE(result.passed) << static_cast<int>(result.check);
}

struct Edge {
    const char* name;
    Check check;
    Variant Form1Fields::*field;
    double value;
    bool passes;
};

// The worked example with one field set to the value on the edge.
Form1Fields workedExampleWith(Variant Form1Fields::*field, double value) {
    Form1Fields f = testing::calculated({});
    f.*field = Variant::fromDouble(value);
    return f;
}

class CheckEdge : public ::testing::TestWithParam<Edge> {};

TEST_P(CheckEdge, OutcomeOnTheEdge) {
    const Edge& e = GetParam();
    EXPECT_EQ(passes(workedExampleWith(e.field, e.value), e.check), e.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CheckEdge,
    ::testing::Values(
        Edge{"TailwaterAtReservoirLevel", Check::WaterFlowsDownstream, &Form1Fields::H2, 30, false},
        Edge{"TailwaterJustBelowReservoir", Check::WaterFlowsDownstream, &Form1Fields::H2, below(30), true},
        Edge{"ReservoirAtCrest", Check::ReservoirBelowCrest, &Form1Fields::H1, 33, false},
        Edge{"ReservoirJustBelowCrest", Check::ReservoirBelowCrest, &Form1Fields::H1, below(33), true},
        Edge{"DrainTopAtCrest", Check::DrainBelowCrest, &Form1Fields::h, 33, false},
        Edge{"DrainTopJustBelowCrest", Check::DrainBelowCrest, &Form1Fields::h, below(33), true},
        Edge{"TailwaterAtDrainTop", Check::TailwaterBelowDrainTop, &Form1Fields::H2, 8, false},
        Edge{"TailwaterJustBelowDrainTop", Check::TailwaterBelowDrainTop, &Form1Fields::H2, below(8), true},
        Edge{"EmptyReservoir", Check::DepthsAndHeights, &Form1Fields::H1, 0, true},
        Edge{"ReservoirBelowFoundation", Check::DepthsAndHeights, &Form1Fields::H1, -kTiniest, false},
        Edge{"NoTailwater", Check::DepthsAndHeights, &Form1Fields::H2, 0, true},
        Edge{"TailwaterBelowFoundation", Check::DepthsAndHeights, &Form1Fields::H2, -kTiniest, false},
        Edge{"FlatDam", Check::DepthsAndHeights, &Form1Fields::Hd, 0, false},
        Edge{"ThinnestDam", Check::DepthsAndHeights, &Form1Fields::Hd, kTiniest, true},
        Edge{"FlatDrain", Check::DepthsAndHeights, &Form1Fields::h, 0, false},
        Edge{"NoSeepageLength", Check::SeepageLengthPositive, &Form1Fields::Lb, 0, false},
        Edge{"NegativeZeroSeepageLength", Check::SeepageLengthPositive, &Form1Fields::Lb, -0.0, false},
        Edge{"ShortestSeepageLength", Check::SeepageLengthPositive, &Form1Fields::Lb, kTiniest, true},
        Edge{"VerticalUpstreamFace", Check::SlopesAndSizes, &Form1Fields::m1, 0, false},
        Edge{"VerticalDownstreamFace", Check::SlopesAndSizes, &Form1Fields::m2, 0, false},
        Edge{"VerticalDrainFace", Check::SlopesAndSizes, &Form1Fields::m, 0, false},
        Edge{"FlattestDrainFace", Check::SlopesAndSizes, &Form1Fields::m, kTiniest, true},
        Edge{"Impermeable", Check::SlopesAndSizes, &Form1Fields::k, 0, false},
        Edge{"NoLength", Check::SlopesAndSizes, &Form1Fields::L, 0, false},
        Edge{"NoCrest", Check::SlopesAndSizes, &Form1Fields::b, 0, true},
        Edge{"NegativeCrest", Check::SlopesAndSizes, &Form1Fields::b, -kTiniest, false}),
    [](const ::testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltrane::core
