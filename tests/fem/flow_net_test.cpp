// The finite-element solution sampled for drawing: where its lines lie in the section.
#include "fem/flow_net.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// The same dam a 10^-200 or a 10^40 of its size: the net is computed where no length underflows
// and has finite points, or none at all where a float cannot hold them in metres.
TEST(FlowNet, FiniteOrAbsentAtAnyScale) {
    for (double scale : {1e-200, 1e-30, 1e30, 1e40}) {
        const DamInputs worked;
        // k smaller as the dam grows, so that the formula's Q stays within its currency.
        const DamInputs in{.H1 = worked.H1 * scale,
                           .H2 = worked.H2 * scale,
                           .Hd = worked.Hd * scale,
                           .h = worked.h * scale,
                           .b = worked.b * scale,
                           .k = worked.k / std::max(scale, 1.0)};
        const FemCheck fem = checkWithFem(veltrane::testing::calculated(in), {.mesh = {.rows = 8}});
        ASSERT_EQ(fem.error, FemError::None) << scale;
        const bool drawable = scale < 1e35;
        EXPECT_EQ(fem.net.freeSurface.count > 0, drawable) << scale;
        auto finite = [](const auto& line) {
            for (int i = 0; i < line.count; ++i) {
                const NetPoint p = line.points[static_cast<std::size_t>(i)];
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            }
            return true;
        };
        EXPECT_TRUE(finite(fem.net.freeSurface)) << scale;
        for (const auto& line : fem.net.streamLines) EXPECT_TRUE(finite(line)) << scale;
        for (const auto& line : fem.net.equipotentials) EXPECT_TRUE(finite(line)) << scale;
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
