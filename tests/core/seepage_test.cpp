// What the sheet reports beside Q: q per metre, Q in everyday units, the seepage line.
#include <gtest/gtest.h>

#include <cmath>

#include "core/seepage.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::core {
namespace {

using testing::calculated;
using testing::DamInputs;

TEST(Seepage, WorkedExampleReadings) {
    const Form1Fields f = calculated({});
    EXPECT_EQ(dischargePerMetre(f), 503.1588679291801);
    EXPECT_EQ(heightAtLe(f), 8.732528463260607);
    // Q × 10^-8 m³/s for the whole dam; per metre of dam, Q ÷ L up to rounding.
    EXPECT_NEAR(dischargePerMetre(f) * f.L.toDouble(), testing::kWorkedExampleQuotient, 1e-6);
}

// J̄ = (H1 − H2) ÷ Le = 25 ÷ 81.857…; J = q ÷ (k·(H2 + a0)), which is also
// (H1² − (H2 + a0)²) ÷ (2·Le·(H2 + a0)) without k, up to rounding.
TEST(Seepage, WorkedExampleGradients) {
    const Form1Fields f = calculated({});
    EXPECT_EQ(meanGradient(f), 0.30541012216404884);
    EXPECT_EQ(exitGradient(f), 0.57618921031413095);
    const double withoutK = differenceOfSquares(f) / (2.0 * f.Le.toDouble() * heightAtLe(f));
    EXPECT_NEAR(exitGradient(f), withoutK, 4e-16);
}

// Q's text shifted by eight places is the reading in m³/s; per day it is the exact product
// with 86400, not what a chain of rounded multiplications leaves (86.94585239039999).
struct Conversion {
    std::int64_t count;
    double perSecond;
    double perDay;
};

class DischargeConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(DischargeConversion, IsTheExactDecimal) {
    const Conversion& c = GetParam();
    EXPECT_EQ(dischargeCubicMetresPerSecond({c.count}), c.perSecond);
    EXPECT_EQ(dischargeCubicMetresPerDay({c.count}), c.perDay);
}

INSTANTIATE_TEST_SUITE_P(Counts, DischargeConversion,
                         ::testing::Values(Conversion{testing::kWorkedExampleDischargeCount, 0.001006317736,
                                                      86.9458523904},
                                           Conversion{-533'372'668, -0.000533372668, -46.0833985152},
                                           Conversion{1, 1e-12, 8.64e-08}, Conversion{0, 0, 0}));

TEST(SeepageLine, WorkedExampleStations) {
    const Form1Fields f = calculated({});
    const auto table = seepageLineTable(f);
    // At the upstream face, x = dL; at the exit point x = Le and y = H2 + a0 exactly, though
    // the formula evaluated there rounds to 8.732528463260605.
    EXPECT_EQ(table.front().x, 12.857142857142858);
    EXPECT_EQ(table.front().y, 27.759976424772503);
    EXPECT_EQ(table[5].x, 47.35714285714286);
    EXPECT_EQ(table[5].y, 20.577576928122294);
    EXPECT_EQ(table.back().x, 81.85714285714286);
    EXPECT_EQ(table.back().y, 8.732528463260607);
}

// The parabola starts at the virtual upstream point at the reservoir's level: x counts from
// there, not from the upstream face or the toe.
TEST(SeepageLine, StartsAtTheReservoirLevelAtTheVirtualPoint) {
    for (const double H1 : {30.0, 12.5, 0.1}) {
        DamInputs in;
        in.H1 = H1;
        EXPECT_EQ(seepageLineHeight(calculated(in), 0.0), H1);
    }
}

// Equal steps from the face to the exit, falling where water flows downstream and rising
// where the depths are exchanged (the formula then gives a negative Q).
TEST(SeepageLine, EqualStepsFollowingTheHeadDifference) {
    struct Case {
        DamInputs in;
        double direction;
    };
    for (const Case& c : {Case{{}, -1.0}, Case{{.H1 = 5, .H2 = 30}, +1.0}}) {
        const Form1Fields f = calculated(c.in);
        const auto table = seepageLineTable(f);
        const double step = (f.Le.toDouble() - f.dL.toDouble()) / kSeepageLineSteps;
        for (std::size_t i = 1; i < table.size(); ++i) {
            EXPECT_NEAR(table[i].x - table[i - 1].x, step, 1e-9 * f.Le.toDouble()) << i;
            EXPECT_GT((table[i].y - table[i - 1].y) * c.direction, 0.0) << i;
        }
    }
}

}  // namespace
}  // namespace veltrane::core
