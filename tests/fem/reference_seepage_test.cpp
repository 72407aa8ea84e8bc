// The independent seepage solution checked before anything is checked against it: against
// Charny's exact discharge, against the classical benchmark's seepage face, against itself on
// finer grids and against the table of reference values it produced.
#include "tests/fem/reference_seepage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fem/reference_cases.h"

namespace veltrane::testing::reference {
namespace {

DamInputs rectangle(double H1, double H2, double width) {
    return {.H1 = H1, .H2 = H2, .Hd = H1 + 2, .m1 = 0, .m2 = 0, .h = 8, .m = 0, .b = width, .k = 10, .L = 100};
}

// Through a rectangle on an impervious base q = k·(H1² − H2²) ÷ (2·b) exactly, whatever the
// seepage face above the tailwater (Charny's proof). The issue asks for 0.5 %.
TEST(ReferenceSeepage, RectangleGivesCharnysDischarge) {
    for (double width : {10.0, 30.0, 60.0})
        for (double tailwater : {0.0, 5.0}) {
            const DamInputs in = rectangle(24, tailwater, width);
            const ReferenceSeepage s = solveReferenceSeepage(in, 24);
            ASSERT_TRUE(s.converged) << "b = " << width << ", H2 = " << tailwater;
            const double exact = in.k * (in.H1 * in.H1 - in.H2 * in.H2) / (2 * in.b);
            EXPECT_NEAR(s.q / exact, 1.0, 0.005) << "b = " << width << ", H2 = " << tailwater;
            // What enters leaves: the scheme conserves water link by link.
            EXPECT_LT(std::abs(s.imbalance), 1e-6) << "b = " << width << ", H2 = " << tailwater;
        }
}

// The classical benchmark of a rectangular dam, H1 = 24 m, H2 = 4 m, 16 m wide: its seepage face
// ends about 8.71 m above the tailwater. The exit comes out a fraction of a cell high, as the
// free surface is smeared over one cell: on cells of 0.25 m within the 0.2 m.
TEST(ReferenceSeepage, RectangularBenchmarkSeepageFaceEndsWhereKnown) {
    const ReferenceSeepage s = solveReferenceSeepage(rectangle(24, 4, 16), 96);
    ASSERT_TRUE(s.converged);
    EXPECT_NEAR(s.yExit, 4 + 8.71, 0.2);
    EXPECT_EQ(s.face, ExitFace::Slope);  // a rectangle's downstream face above the drain's 8 m
}

// Halving the cells twice on the 20 m homogeneous dam, from cells of 2 m: q moves less each time,
// in all by less than 1.5 %.
TEST(ReferenceSeepage, DischargeSettlesAsTheGridIsRefined) {
    const DamInputs dam{.H1 = 20, .H2 = 2, .Hd = 22, .m1 = 2.5, .m2 = 2, .h = 4, .m = 1.5, .b = 5, .k = 50, .L = 100};
    double q[3];
    for (int level = 0; level < 3; ++level) {
        const ReferenceSeepage s = solveReferenceSeepage(dam, 10 << level);
        ASSERT_TRUE(s.converged) << "level " << level;
        q[level] = s.q;
    }
    EXPECT_LT(std::abs(q[2] - q[1]), std::abs(q[1] - q[0]));
    EXPECT_LT(std::abs(q[2] / q[0] - 1), 0.015);
}

// The table's values come back from a coarse grid of the same solver, within what the coarse grid
// is good for: the worked example, whose water leaves on the drain's face, and the breakout row,
// whose water leaves on the downstream slope.
TEST(ReferenceSeepage, CoarseGridReproducesTheTable) {
    for (const ReferenceCase& c : {kReferenceCases[0], kReferenceCases[1]}) {
        const ReferenceSeepage s = solveReferenceSeepage(c.in, kCoarseCellsOverH1);
        ASSERT_TRUE(s.converged) << c.name;
        EXPECT_NEAR(s.q / c.q, 1.0, kCoarseDischargeError) << c.name;
        EXPECT_NEAR(s.yExit, c.yExit, c.in.H1 / kCoarseCellsOverH1 + c.yExitError) << c.name;
        EXPECT_EQ(s.face, c.face) << c.name;
    }
}

}  // namespace
}  // namespace veltrane::testing::reference
