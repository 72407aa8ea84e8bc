// The finite-element solution sampled for drawing: where its lines lie in the section.
#include "fem/flow_net.h"

#include <gtest/gtest.h>

#include "fem/fem_check.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::fem {
namespace {

using veltrane::testing::computedCase;
using veltrane::testing::DamInputs;

// The net as drawn: each stream line enters through the upstream face below the reservoir
// and runs downstream; each equipotential rises from the foundation; the free surface runs
// from the reservoir's edge on the face down to the exit point, above the tailwater.
TEST(FlowNet, LiesInTheFlowRegion) {
    const DamInputs in;
    const FemCheck fem = checkWithFem(computedCase(in).fields);
    ASSERT_EQ(fem.error, FemError::None);
    const auto& surface = fem.net.freeSurface;
    ASSERT_GT(surface.count, 10);
    EXPECT_NEAR(surface.points[0].x, in.m1 * in.H1, 1e-4);
    EXPECT_NEAR(surface.points[0].y, in.H1, 1e-4);
    const NetPoint last = surface.points[static_cast<std::size_t>(surface.count - 1)];
    EXPECT_FLOAT_EQ(last.x, static_cast<float>(fem.exitPoint.x));
    EXPECT_GE(last.y, in.H2);
    for (const auto& line : fem.net.streamLines) {
        ASSERT_GT(line.count, 5);
        for (int i = 0; i < line.count; ++i) {
            const NetPoint p = line.points[static_cast<std::size_t>(i)];
            EXPECT_LE(p.y, in.H1);
            EXPECT_GE(p.y, 0.0f);
            if (i > 0) {
                EXPECT_GT(p.x, line.points[static_cast<std::size_t>(i - 1)].x);
            }
        }
    }
    for (const auto& line : fem.net.equipotentials) {
        ASSERT_GT(line.count, 5);
        EXPECT_FLOAT_EQ(line.points[0].y, 0.0f);
        EXPECT_GT(line.points[static_cast<std::size_t>(line.count - 1)].y, in.H2);
    }
}

TEST(FlowNet, NoneWithoutASolution) {
    const FlowNet net = flowNetOf(solveSeepage(computedCase({.H1 = 5, .H2 = 30}).fields), 100);
    EXPECT_EQ(net.freeSurface.count, 0);
    for (const auto& line : net.streamLines) EXPECT_EQ(line.count, 0);
    for (const auto& line : net.equipotentials) EXPECT_EQ(line.count, 0);
}

}  // namespace
}  // namespace veltrane::fem
