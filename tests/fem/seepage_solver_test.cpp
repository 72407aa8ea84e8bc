// The finite-element seepage solution checked against what is known exactly, against itself on
// finer meshes and against the conservation of water. The tolerances hold on every platform:
// the iteration need not end on the same bits everywhere.
#include <gtest/gtest.h>

#include <cmath>

#include "core/dam_section.h"
#include "fem/seepage_solver.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::fem {
namespace {

using testing::DamInputs;

struct NamedDam {
    const char* name;
    DamInputs in;
};

// The worked example and two realistic dams: a homogeneous dam of 20 m and a high one of 60 m.
const NamedDam kRealisticDams[] = {
    {"worked example", {}},
    {"20 m homogeneous dam",
     {.H1 = 18, .H2 = 2, .Hd = 20, .m1 = 2.75, .m2 = 2.25, .h = 5, .m = 1.25, .b = 6, .k = 50, .L = 350}},
    {"60 m high dam",
     {.H1 = 56, .H2 = 6, .Hd = 60, .m1 = 3.25, .m2 = 2.75, .h = 14, .m = 1.5, .b = 10, .k = 20, .L = 600}},
};

// The solver reads only the ten inputs: no need for the formula to succeed first.
Form1Fields fieldsOf(const DamInputs& in) {
    Form1Fields f;
    testing::store(f, in);
    return f;
}

FemSeepage solved(const DamInputs& in, FemOptions options = {}) { return solveSeepageFem(fieldsOf(in), options); }

// Charny: through a rectangle on an impervious base, q = k·(H1² − H2²) ÷ (2·b) exactly, whatever
// the seepage face. The issue asks for 0.5 %; the discrete solution keeps the identity behind
// Charny's proof itself (its test function x is a function of the mesh), so once the free surface
// has settled q comes within 10^-5.
TEST(SeepageFem, RectangularDamGivesCharnysDischarge) {
    for (double width : {10.0, 30.0, 60.0})
        for (double tailwater : {0.0, 5.0}) {
            const DamInputs in{
                .H1 = 30, .H2 = tailwater, .Hd = 33, .m1 = 0, .m2 = 0, .h = 8, .m = 0, .b = width, .k = 100, .L = 200};
            const FemSeepage s = solved(in);
            ASSERT_EQ(s.error, FemError::None) << "b = " << width << ", H2 = " << tailwater;
            const double exact = in.k * (in.H1 * in.H1 - in.H2 * in.H2) / (2 * in.b);
            EXPECT_NEAR(s.q / exact, 1.0, 1e-5) << "b = " << width << ", H2 = " << tailwater;
            EXPECT_NEAR(s.Q, in.L * s.q, 1e-12 * s.Q);
        }
}

// Halving the cells twice (the default mesh, then twice and four times as many rows and
// columns) moves q by less than 0.5 %, and each time by less than the time before.
TEST(SeepageFem, DischargeSettlesAsTheMeshIsRefined) {
    const int rows = FemOptions{}.rows;
    for (const NamedDam& dam : kRealisticDams) {
        double q[3];
        for (int level = 0; level < 3; ++level) {
            const FemSeepage s = solved(dam.in, {.rows = rows << level});
            ASSERT_EQ(s.error, FemError::None) << dam.name << ", level " << level;
            q[level] = s.q;
        }
        EXPECT_LT(std::abs(q[2] / q[0] - 1), 0.005) << dam.name;
        EXPECT_LT(std::abs(q[2] - q[1]), std::abs(q[1] - q[0])) << dam.name;
    }
}

// What enters by the upstream face leaves by the drain and the seepage face, and crosses the
// middle of the dam: from the nodes' balance within 0.1 %, from the triangles' velocities (an
// independent, cruder measure) within 1 %.
TEST(SeepageFem, WaterIsConserved) {
    std::vector<NamedDam> dams(std::begin(kRealisticDams), std::end(kRealisticDams));
    dams.push_back({"no tailwater", {.H2 = 0}});
    dams.push_back({"steep drain face", {.h = 12, .m = 0.25}});
    dams.push_back(
        {"vertical faces", {.H1 = 20, .H2 = 3, .Hd = 22, .m1 = 0, .m2 = 0, .h = 6, .m = 0, .b = 25, .k = 10, .L = 50}});
    dams.push_back({"vertical drain face", {.m = 0}});
    dams.push_back({"vertical upstream face", {.m1 = 0}});
    for (const NamedDam& dam : dams) {
        const FemSeepage s = solved(dam.in);
        ASSERT_EQ(s.error, FemError::None) << dam.name;
        EXPECT_GT(s.q, 0) << dam.name;
        EXPECT_NEAR(s.outflow / s.q, 1.0, 1e-3) << dam.name;
        EXPECT_NEAR(s.sectionFlux / s.q, 1.0, 1e-2) << dam.name;
    }
}

// The free surface starts where the reservoir meets the upstream face, falls all the way and
// leaves on the downstream boundary above the tailwater.
TEST(SeepageFem, FreeSurfaceRunsFromTheReservoirToAnExitAboveTheTailwater) {
    std::vector<NamedDam> dams(std::begin(kRealisticDams), std::end(kRealisticDams));
    dams.push_back({"rectangle", {.m1 = 0, .m2 = 0, .m = 0, .b = 20}});
    dams.push_back({"no tailwater", {.H2 = 0}});
    for (const NamedDam& dam : dams) {
        const Form1Fields f = fieldsOf(dam.in);
        const FemSeepage s = solveSeepageFem(f);
        ASSERT_EQ(s.error, FemError::None) << dam.name;
        const core::DamSection section = core::damSection(f);
        EXPECT_EQ(s.freeSurface.front().x, section.reservoirAtFace.x) << dam.name;
        EXPECT_EQ(s.freeSurface.front().y, dam.in.H1) << dam.name;
        for (std::size_t i = 1; i < s.freeSurface.size(); ++i)
            EXPECT_LE(s.freeSurface[i].y, s.freeSurface[i - 1].y) << dam.name;
        EXPECT_GT(s.exitPoint.y, dam.in.H2) << dam.name;
        EXPECT_LT(s.exitPoint.y, dam.in.H1) << dam.name;
        // On the drain's face below its top, on the downstream slope above.
        const double boundaryX = s.exitPoint.y <= dam.in.h
                                     ? section.drainUpstreamToe.x + dam.in.m * s.exitPoint.y
                                     : section.drainTop.x - dam.in.m2 * (s.exitPoint.y - dam.in.h);
        EXPECT_NEAR(s.exitPoint.x, boundaryX, 1e-9 * section.drainTop.x) << dam.name;
    }
}

// Heads and stream function for drawing: H1 on the upstream face, the head equal to the
// elevation on the free surface, nothing above it; the stream function from 0 on the foundation
// to q on the free surface.
TEST(SeepageFem, HeadAndStreamFunctionSampleTheFlowRegion) {
    const FemSeepage s = solved({});
    ASSERT_EQ(s.error, FemError::None);
    EXPECT_NEAR(headAt(s, {45, 15}), 30, 1e-9);
    const SectionPoint middle = s.freeSurface[s.freeSurface.size() / 2];
    EXPECT_NEAR(headAt(s, middle), middle.y, 1e-6 * 30);
    EXPECT_NEAR(streamAt(s, middle), s.q, 1e-2 * s.q);
    EXPECT_EQ(streamAt(s, {middle.x, 0}), 0);
    EXPECT_TRUE(std::isnan(headAt(s, {middle.x, middle.y + 1})));
    EXPECT_TRUE(std::isnan(streamAt(s, {-1, 1})));
    const double inside = headAt(s, {middle.x, middle.y / 2});
    EXPECT_GT(inside, 5);
    EXPECT_LT(inside, 30);
}

TEST(SeepageFem, CasesItCannotSolveCarryTheirReason) {
    struct Case {
        const char* name;
        DamInputs in;
        FemError error;
    };
    for (const Case& c : {
             Case{"tailwater as high as the reservoir", {.H2 = 30}, FemError::NoWater},
             Case{"empty reservoir", {.H1 = 0, .H2 = 0}, FemError::NoWater},
             Case{"negative upstream slope", {.m1 = -0.5}, FemError::SectionNotDrawable},
             Case{"no permeability", {.k = 0}, FemError::SectionNotDrawable},
             Case{"not a number", {.b = std::nan("")}, FemError::SectionNotDrawable},
             Case{"drain reaching past the upstream face", {.m = 40}, FemError::SectionNotDrawable},
             Case{"reservoir at the crest", {.H1 = 33}, FemError::ReservoirOverCrest},
         })
        EXPECT_EQ(solved(c.in).error, c.error) << c.name;

    const FemSeepage cut = solved({}, {.maxIterations = 2});
    EXPECT_EQ(cut.error, FemError::NoConvergence);
    EXPECT_EQ(cut.iterations, 2);
}

}  // namespace
}  // namespace veltrane::fem
