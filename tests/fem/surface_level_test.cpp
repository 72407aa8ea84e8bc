// The numerical free surface at a piezometer's x, and how well the check knows it there.
#include "fem/surface_level.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/dam_inputs.h"

namespace veltrane::fem {
namespace {

using veltrane::testing::computedCase;
using veltrane::testing::DamInputs;

NetLine<32> lineThrough(std::initializer_list<NetPoint> points) {
    NetLine<32> line;
    for (NetPoint p : points) line.points[static_cast<std::size_t>(line.count++)] = p;
    return line;
}

TEST(SurfaceLevel, LinearBetweenTheLinesPoints) {
    const NetLine<32> line = lineThrough({{90, 30}, {100, 26}, {140, 10}, {140, 9}});
    EXPECT_EQ(lineHeightAt(line, 90), 30);
    EXPECT_EQ(lineHeightAt(line, 95), 28);
    EXPECT_EQ(lineHeightAt(line, 130), 14);
    EXPECT_EQ(lineHeightAt(line, 140), 10);  // a vertical step: its top
    EXPECT_TRUE(std::isnan(lineHeightAt(line, 89.9)));
    EXPECT_TRUE(std::isnan(lineHeightAt(line, 140.1)));
    EXPECT_TRUE(std::isnan(lineHeightAt(NetLine<32>{}, 100)));
}

// On the free surface the water's pressure is zero: the head there equals the height. Checked
// against the solution's own heads, interpolated in its triangles.
TEST(SurfaceLevel, WhereTheSolutionsPressureIsZero) {
    const DamInputs in;
    const core::Form1Fields f = computedCase(in).fields;
    const FemCheck check = checkWithFem(f);
    ASSERT_EQ(check.error, FemError::None);
    const FemSeepage solution = solveSeepage(f);
    for (double x : {95.0, 110.0, 130.0, 150.0}) {
        const SurfaceLevel level = surfaceLevelAt(check, in.H1, x);
        ASSERT_FALSE(std::isnan(level.height)) << x;
        EXPECT_GE(level.accuracy, 0.5 * check.meshSize);
        EXPECT_LT(level.accuracy, 1.0) << x;
        // Below the line the water presses, above it the body is dry.
        EXPECT_NEAR(headAt(solution, {x, level.height}), level.height, 0.05) << x;
        EXPECT_GT(headAt(solution, {x, level.height - 1.0}), level.height - 1.0) << x;
    }
    // Upstream of the reservoir's edge (x = 90) the reservoir's level, known exactly.
    const SurfaceLevel underReservoir = surfaceLevelAt(check, in.H1, 60.0);
    EXPECT_EQ(underReservoir.height, in.H1);
    EXPECT_EQ(underReservoir.accuracy, 0.0);
    // Downstream of the exit point there is no free surface.
    EXPECT_TRUE(std::isnan(surfaceLevelAt(check, in.H1, check.exitPoint.x + 0.5).height));
}

}  // namespace
}  // namespace veltrane::fem
