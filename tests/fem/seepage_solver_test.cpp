// The finite-element seepage solution checked against what is known exactly (Charny's
// discharge, the classical rectangular dam's seepage face), against the conservation of
// water, and for what an engineer relies on: the free surface inside the dam, the water
// leaving high on the slope where it does, a tailwater sweep that always settles, and a
// bounded mesh whatever the section. The tolerances hold on every platform: the iteration
// need not end on the same bits everywhere.
#include <gtest/gtest.h>

#include <cmath>

#include "core/dam_section.h"
#include "fem/fem_check.h"
#include "fem/seepage_solver.h"
#include "tests/fem/reference_cases.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::fem {
namespace {

using testing::DamInputs;

// The solver reads only the ten inputs: no need for the formula to succeed first.
Form1Fields fieldsOf(const DamInputs& in) {
    Form1Fields f;
    testing::store(f, in);
    return f;
}

FemSeepage solved(const DamInputs& in, FemOptions options = {}) { return solveSeepage(fieldsOf(in), options); }

// A rectangular dam of width b: vertical faces, the drain's face the downstream face.
DamInputs rectangle(double H1, double H2, double b) {
    return {.H1 = H1, .H2 = H2, .Hd = H1 + 6, .m1 = 0, .m2 = 0, .h = H1 - 4, .m = 0, .b = b, .k = 100, .L = 1};
}

using testing::reference::seventyFiveMetreDam;
constexpr const DamInputs& kBreakout = testing::reference::kBreakoutRow;

// Charny: through a rectangle on an impervious base, q = k·(H1² − H2²) ÷ (2·b) exactly, whatever
// the seepage face.
TEST(SeepageSolver, RectangularDamGivesCharnysDischarge) {
    for (double width : {10.0, 30.0, 60.0})
        for (double tailwater : {0.0, 5.0}) {
            const DamInputs in = rectangle(24, tailwater, width);
            const FemSeepage s = solved(in);
            ASSERT_EQ(s.error, FemError::None) << "b = " << width << ", H2 = " << tailwater;
            const double exact = in.k * (in.H1 * in.H1 - in.H2 * in.H2) / (2 * in.b);
            EXPECT_NEAR(s.q / exact, 1.0, 0.005) << "b = " << width << ", H2 = " << tailwater;
        }
}

// The classical benchmark of a free surface with a seepage face: a rectangular dam 16 m wide,
// 24 m of water upstream and 4 m downstream; the water leaves the downstream face up to about
// 8.71 m above the tailwater.
TEST(SeepageSolver, RectangularDamLeavesWhereTheBenchmarkSays) {
    const FemSeepage s = solved(rectangle(24, 4, 16));
    ASSERT_EQ(s.error, FemError::None);
    EXPECT_NEAR(s.exitPoint.y, 4 + 8.71, 0.2);
    EXPECT_EQ(s.exitPoint.x, 16);
}

// Inflow through the upstream face equals what leaves by the drain and the seepage face, and
// the free surface runs from the reservoir's edge inside the body: never above the slope.
TEST(SeepageSolver, KeepsTheWaterAndTheSurfaceInsideTheDam) {
    const DamInputs dams[] = {{},
                              kBreakout,
                              seventyFiveMetreDam(5),
                              seventyFiveMetreDam(13.4),
                              rectangle(24, 4, 16),
                              {.H1 = 18, .H2 = 2, .Hd = 20, .m1 = 2.75, .m2 = 2.25, .h = 5, .m = 1.25, .b = 6}};
    for (const DamInputs& in : dams) {
        const FemSeepage s = solved(in);
        ASSERT_EQ(s.error, FemError::None) << in.H1;
        EXPECT_NEAR(s.outflow / s.q, 1.0, 1e-9) << in.H1;
        const core::DamSection section = core::damSection(fieldsOf(in));
        EXPECT_NEAR(s.freeSurface.front().x, section.reservoirAtFace.x, 1e-9 * in.H1);
        EXPECT_EQ(s.freeSurface.front().y, in.H1);
        const DamBody body = damBody(fieldsOf(in));
        for (const SectionPoint& p : s.freeSurface) {
            EXPECT_LE(p.y, in.H1 * body.topAt(p.x / in.H1) + 1e-9 * in.H1) << in.H1 << ": x = " << p.x;
            EXPECT_GE(p.y, in.H1 * body.bottomAt(p.x / in.H1) - 1e-9 * in.H1) << in.H1 << ": x = " << p.x;
        }
        EXPECT_GE(s.exitPoint.y, in.H2);
    }
}

// Where the formula's line reaches the downstream slope, the water leaves on the slope, high
// above the drain's top (an independent solution has it leaving up to about 8 m).
TEST(SeepageSolver, WaterLeavesOnTheSlopeWhereItBreaksOut) {
    const FemSeepage s = solved(kBreakout);
    ASSERT_EQ(s.error, FemError::None);
    EXPECT_TRUE(s.exitOnSlope);
    EXPECT_NEAR(s.exitPoint.y, 8.0, 0.5);
    const core::DamSection section = core::damSection(fieldsOf(kBreakout));
    const double slopeX = section.drainTop.x - kBreakout.m2 * (s.exitPoint.y - kBreakout.h);
    EXPECT_NEAR(s.exitPoint.x, slopeX, 1e-9 * slopeX);
}

// A low dam on a long body without tailwater: the water leaves within the toe's own row of
// triangles, and the gradient there is still found, not left at nothing: of the order of one,
// as the formula's is (with H2 = 0 the formula's J is exactly 1).
TEST(SeepageSolver, AnExitByTheToeAloneStillHasAGradient) {
    const FemSeepage s =
        solved({.H1 = 0.1, .H2 = 0, .Hd = 0.2, .m1 = 3, .m2 = 2.5, .h = 0.05, .m = 1.5, .b = 2, .k = 100, .L = 200});
    ASSERT_EQ(s.error, FemError::None);
    EXPECT_LT(s.exitPoint.y, 0.1 / 32);
    EXPECT_GT(s.exitGradient, 0.5);
    EXPECT_LT(s.exitGradient, 2.0);
}

// Started from the solution on a mesh twice as coarse, as the check starts it, the iteration
// ends where it ends from scratch, well within the discretisation error the check states, and
// in fewer iterations: on the drain's face, on the slope, and where it swings to and fro at
// the narrowest band and ends on a wider one.
TEST(SeepageSolver, StartedFromACoarserMeshEndsWhereItEndsFromScratch) {
    const DamInputs dams[] = {{}, kBreakout, seventyFiveMetreDam(13.4), {.H2 = 0}};
    for (const DamInputs& in : dams) {
        const FemSeepage scratch = solved(in);
        const FemSeepage coarse = solved(in, {.mesh = {.rows = 16}});
        const FemSeepage started = solveSeepage(fieldsOf(in), {}, &coarse);
        ASSERT_EQ(scratch.error, FemError::None) << in.H1 << " " << in.H2;
        ASSERT_EQ(started.error, FemError::None) << in.H1 << " " << in.H2;
        const double qError = std::abs(scratch.q - coarse.q);
        EXPECT_NEAR(started.q, scratch.q, 0.1 * qError) << in.H1 << " " << in.H2;
        EXPECT_NEAR(started.exitPoint.y, scratch.exitPoint.y,
                    0.1 * std::abs(scratch.exitPoint.y - coarse.exitPoint.y) + 1e-3 * in.H1)
            << in.H1 << " " << in.H2;
        EXPECT_EQ(started.exitOnSlope, scratch.exitOnSlope) << in.H1 << " " << in.H2;
        EXPECT_EQ(started.band, scratch.band) << in.H1 << " " << in.H2;
        EXPECT_LT(started.iterations, scratch.iterations) << in.H1 << " " << in.H2;
    }
}

// Every level of the tailwater settles, and the exit point never drops as the tailwater rises,
// from the drain's face to high on the slope.
TEST(SeepageSolver, TailwaterSweepSettlesAndTheExitNeverDrops) {
    double lastExit = 0.0;
    bool reachedSlope = false;
    for (double H2 : {10.0, 10.7, 10.8, 11.0, 11.1, 11.2, 11.3, 11.5, 12.0, 13.0, 13.4, 14.0, 16.0, 20.0, 30.0}) {
        const FemSeepage s = solved(seventyFiveMetreDam(H2));
        ASSERT_EQ(s.error, FemError::None) << "H2 = " << H2;
        EXPECT_GE(s.exitPoint.y, lastExit) << "H2 = " << H2;
        EXPECT_GE(s.exitPoint.y, H2 - 1e-9 * 75);
        lastExit = s.exitPoint.y;
        reachedSlope = reachedSlope || s.exitOnSlope;
    }
    EXPECT_TRUE(reachedSlope);
}

// A section the check cannot take says why; one that merely looks odd is solved.
TEST(SeepageSolver, RefusesWithAReasonOrSolves) {
    const struct {
        DamInputs in;
        FemError error;
    } cases[] = {
        {{.L = 0}, FemError::NoDamLength},
        {{.H2 = 30 - 1e-6}, FemError::HeadTooSmall},
        {{.b = 1e9}, FemError::SectionTooLong},
        {{.m1 = 1e6}, FemError::SectionTooLong},
        {{.Hd = 1e6}, FemError::SectionTooLong},
        {{.b = INFINITY}, FemError::SectionNotDrawable},
        {{.m2 = NAN}, FemError::SectionNotDrawable},
        {{.H2 = 40}, FemError::NoWater},
        {{.H1 = 33}, FemError::ReservoirOverCrest},
        {{.m1 = 1e-300}, FemError::None},
        {{.H2 = 1e-307}, FemError::None},
        {{.k = 1e-300}, FemError::None},
        {{.h = 1e-300}, FemError::None},
        {{.H1 = 0.1, .H2 = 0}, FemError::None},
    };
    for (const auto& c : cases) {
        const FemSeepage s = solved(c.in);
        EXPECT_EQ(s.error, c.error) << c.in.H1 << " " << c.in.H2 << " " << c.in.m1 << " " << c.in.b;
        if (s.error != FemError::None) continue;
        EXPECT_TRUE(std::isfinite(s.q) && s.q > 0.0);
        EXPECT_TRUE(std::isfinite(s.exitPoint.x) && std::isfinite(s.exitPoint.y));
        for (double h : s.head) ASSERT_TRUE(std::isfinite(h));
    }
}

// However long, high, thin or flat the section, the mesh stays within a bounded size.
TEST(SeepageSolver, MeshIsBoundedWhateverTheProportions) {
    const DamInputs sections[] = {
        {}, {.b = 2e6}, {.m1 = 3000}, {.m2 = 3000}, {.H1 = 0.01, .H2 = 0}, {.b = 1e-9}, {.h = 32, .m = 1000},
    };
    for (const DamInputs& in : sections) {
        const Form1Fields f = fieldsOf(in);
        if (acceptedSection(f) != FemError::None) continue;
        const DamMesh mesh = damMesh(damBody(f), {});
        EXPECT_LE(mesh.nodes.size(), 12000u) << in.b << " " << in.m1 << " " << in.m2 << " " << in.H1;
        EXPECT_GE(mesh.nodes.size(), 100u);
    }
}

// Against a solution written independently in the tests (finite volumes on a square grid with
// cut cells at the faces, its own seepage face and saturation): q within both solutions'
// stated errors, the water leaving by the same face at a height within both stated errors.
TEST(SeepageSolver, AgreesWithAnIndependentSolution) {
    for (const auto& reference : testing::reference::kReferenceCases) {
        const FemCheck check = checkWithFem(testing::calculated(reference.in));
        ASSERT_EQ(check.error, FemError::None) << reference.name;
        EXPECT_NEAR(check.q, reference.q, reference.q * reference.qError + 2 * check.qError) << reference.name;
        EXPECT_NEAR(check.exitPoint.y, reference.yExit, reference.yExitError + check.exitError) << reference.name;
        const bool onSlope = reference.face == testing::reference::ExitFace::Slope;
        EXPECT_EQ(check.exitFace == ExitFace::Slope, onSlope) << reference.name;
    }
}

}  // namespace
}  // namespace veltrane::fem
