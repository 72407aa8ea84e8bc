// Where the computed line meets the drain's face and how deep it stays under the downstream
// slope, against a calculation of their own here: a bisection and a dense sampling in long
// double, written from the geometry and not from the closed forms the code uses.
#include "core/seepage_line_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/seepage.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::core {
namespace {

using testing::calculated;
using testing::DamInputs;

// Two doubles this many representable steps apart or fewer.
::testing::AssertionResult withinUlps(double actual, long double expected, int ulps) {
    double low = static_cast<double>(expected), high = low;
    for (int i = 0; i < ulps; ++i) {
        low = std::nextafter(low, -INFINITY);
        high = std::nextafter(high, INFINITY);
    }
    if (actual >= low && actual <= high) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is more than " << ulps << " steps from "
                                         << static_cast<double>(expected);
}

struct LineAndFace {
    long double H1, H2, m, Le, E;
    long double line(long double x) const { return std::sqrt(H1 * H1 - (H1 * H1 - E * E) * x / Le); }
    // The face's height at x: through (Le, H2), rising 1 for every m downstream.
    long double face(long double x) const { return H2 + (x - Le) / m; }
};

LineAndFace lineAndFace(const Form1Fields& f) {
    return {f.H1.toDouble(), f.H2.toDouble(), f.m.toDouble(), f.Le.toDouble(), heightAtLe(f)};
}

// The line is above the face at x = Le and below it where the face reaches H2 + a0.
long double bisectedIntersection(const LineAndFace& g) {
    long double low = g.Le, high = g.Le + g.m * (g.E - g.H2);
    for (int i = 0; i < 200; ++i) {
        const long double middle = (low + high) / 2;
        (g.line(middle) > g.face(middle) ? low : high) = middle;
    }
    return (low + high) / 2;
}

struct Section {
    const char* name;
    DamInputs in;
};

std::string nameOf(const ::testing::TestParamInfo<Section>& info) { return info.param.name; }

class DrainFace : public ::testing::TestWithParam<Section> {};

TEST_P(DrainFace, MeetsTheBisectedPoint) {
    const Form1Fields f = calculated(GetParam().in);
    const DrainFaceIntersection found = drainFaceIntersection(f);
    ASSERT_EQ(found.error, GeometryError::None);
    const LineAndFace g = lineAndFace(f);
    const long double x = bisectedIntersection(g);
    // The closed form rounds about ten times in double; the reference does not round at all
    // in double. On the tiny dam the difference of squares loses some digits to both.
    EXPECT_TRUE(withinUlps(found.x, x, 16));
    EXPECT_TRUE(withinUlps(found.y, g.face(x), 16));
    EXPECT_GT(found.x, f.Le.toDouble());
    EXPECT_LT(found.y, heightAtLe(f));
}

INSTANTIATE_TEST_SUITE_P(Sections, DrainFace,
                         ::testing::Values(Section{"WorkedExample", {}}, Section{"NoTailwater", {.H2 = 0}},
                                           Section{"SteepFace", {.m = 0.2}}, Section{"FlatFace", {.h = 5.5, .m = 20}},
                                           Section{"SmallHead", {.H1 = 5.01}},
                                           Section{"TinyDam", {.H1 = 1e-3, .H2 = 1e-4, .Hd = 2e-3, .h = 1e-3}}),
                         nameOf);

TEST(DrainFace, WorkedExample) {
    const Form1Fields f = calculated({});
    const DrainFaceIntersection found = drainFaceIntersection(f);
    EXPECT_EQ(found.x, 84.705429566843009);
    EXPECT_EQ(found.y, 6.8988578064667694);
    // 2.85 m downstream of x = Le and 1.83 m below H2 + a0 = 8.73 m.
    EXPECT_EQ(sectionXOfSeepageLine(f, found.x), 161.84828670970015);
}

// A vertical face is met at x = Le itself.
TEST(DrainFace, VerticalFaceAtLe) {
    Form1Fields f = calculated({});
    f.m = runtime::Variant::fromDouble(0.0);
    const DrainFaceIntersection found = drainFaceIntersection(f);
    EXPECT_EQ(found.x, f.Le.toDouble());
    EXPECT_EQ(found.y, heightAtLe(f));
}

struct Unmet {
    const char* name;
    DamInputs in;
    GeometryError error;
};

class NoDrainFace : public ::testing::TestWithParam<Unmet> {};

TEST_P(NoDrainFace, SaysWhy) { EXPECT_EQ(drainFaceIntersection(calculated(GetParam().in)).error, GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    Sections, NoDrainFace,
    ::testing::Values(Unmet{"EqualDepths", {.H1 = 5}, GeometryError::LineDoesNotFall},
                      Unmet{"ExchangedDepths", {.H1 = 5, .H2 = 30}, GeometryError::LineDoesNotFall},
                      Unmet{"NegativeSeepageLength", {.m1 = 0.1, .m2 = 0.1, .m = 10}, GeometryError::NoShape},
                      Unmet{"TailwaterBelowFoundation", {.H2 = -1}, GeometryError::NoShape},
                      Unmet{"FaceLeaningUpstream", {.m = -1}, GeometryError::NoShape},
                      // The tailwater at the drain's top keeps m out of Lb, but not out of the face.
                      Unmet{"FaceBeyondRange", {.H2 = 8, .m = 1e308}, GeometryError::NotFinite}),
    [](const ::testing::TestParamInfo<Unmet>& info) { return std::string(info.param.name); });

// The cover sampled densely along the slope, from the crest's downstream edge to where the line
// meets the drain's face or to the drain's top corner, whichever comes first.
struct Sampled {
    long double cover, x;
};

Sampled sampledSmallestCover(const Form1Fields& f) {
    const DamSection section = damSection(f);
    const LineAndFace g = lineAndFace(f);
    const long double virtualPoint = static_cast<long double>(f.m1.toDouble()) * f.H1.toDouble() - f.dL.toDouble();
    const long double start = section.crestDownstream.x;
    const DrainFaceIntersection face = drainFaceIntersection(f);
    long double end = section.drainTop.x;
    if (face.error == GeometryError::None) end = std::fmin(end, virtualPoint + bisectedIntersection(g));
    Sampled smallest{std::numeric_limits<long double>::infinity(), 0};
    constexpr int kSamples = 400'000;
    for (int i = 0; i <= kSamples; ++i) {
        const long double x = start + (end - start) * i / kSamples;
        const long double slope = f.Hd.toDouble() - (x - start) / f.m2.toDouble();
        const long double cover = slope - g.line(x - virtualPoint);
        if (cover < smallest.cover) smallest = {cover, x};
    }
    return smallest;
}

class SlopeCoverOf : public ::testing::TestWithParam<Section> {};

TEST_P(SlopeCoverOf, IsTheSampledSmallest) {
    const Form1Fields f = calculated(GetParam().in);
    const SlopeCover found = smallestCoverUnderDownstreamSlope(f);
    ASSERT_EQ(found.error, GeometryError::None);
    const Sampled sampled = sampledSmallestCover(f);
    EXPECT_NEAR(found.cover, static_cast<double>(sampled.cover), 1e-9);
    EXPECT_NEAR(found.at.x, static_cast<double>(sampled.x), 1e-3);
}

// The smallest cover inside the stretch (the worked example, a steep slope, a wide crest), at
// its end at the drain's top corner (a steeper slope), and lines that cross the slope (over a
// low drain, under a flat slope, from a reservoir near the crest).
INSTANTIATE_TEST_SUITE_P(Sections, SlopeCoverOf,
                         ::testing::Values(Section{"WorkedExample", {}}, Section{"SteepSlope", {.m2 = 1}},
                                           Section{"SteeperSlope", {.m2 = 0.8}}, Section{"FlatSlope", {.m2 = 12}},
                                           Section{"LowDrain", {.h = 6}}, Section{"WideCrest", {.b = 60}},
                                           Section{"HighReservoir", {.H1 = 32.9}}),
                         nameOf);

TEST(SlopeCover, WorkedExample) {
    const SlopeCover found = smallestCoverUnderDownstreamSlope(calculated({}));
    EXPECT_EQ(found.cover, 0.47938190927324698);
    EXPECT_EQ(found.at.x, 150.85411598124313);
    EXPECT_EQ(found.at.y, 12.578971698229502);
}

TEST(SlopeCover, LowDrainLetsTheLineCrossTheSlope) {
    EXPECT_LT(smallestCoverUnderDownstreamSlope(calculated({.h = 6})).cover, 0.0);
}

// No seepage length, or a drain higher than the dam; or a field beyond the range.
TEST(SlopeCover, NoSlopeToCover) {
    for (const DamInputs& in :
         {DamInputs{.m1 = 0.1, .m2 = 0.1, .m = 10}, DamInputs{.H1 = 5, .H2 = 1, .Hd = 7, .m1 = 10}})
        EXPECT_EQ(smallestCoverUnderDownstreamSlope(calculated(in)).error, GeometryError::NoShape);
    Form1Fields f = calculated({});
    f.H1 = runtime::Variant::fromDouble(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(smallestCoverUnderDownstreamSlope(f).error, GeometryError::NotFinite);
}

}  // namespace
}  // namespace veltrane::core
