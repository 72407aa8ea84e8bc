// k back-calculated from a measured discharge, and the computed lines at a piezometer's x.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "core/back_calculation.h"
#include "core/seepage.h"
#include "runtime/currency.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::core {
namespace {

using testing::calculated;
using testing::DamInputs;

// The measured discharge typed as the engineer reads Q off the window, moved to L/s: the
// window's 100631.7736 (10^-8 m³/s) is 1.006317736 L/s.
double typedLitresPerSecond(runtime::Currency Q) {
    const std::string count = std::to_string(Q.tenThousandths);
    const std::string text = count + "e-9";
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(BackCalculation, MeasuredEqualToComputedGivesKToTheLastBit) {
    const Form1Fields worked = calculated({});
    EXPECT_EQ(dischargeLitresPerSecond(worked.Q), 1.006317736);
    EXPECT_EQ(backCalculatedK(100.0, 1.006317736, dischargeLitresPerSecond(worked.Q)), 100.0);

    // Sections and k at random: the discharge typed in L/s reads back as the computed one,
    // and k comes back unchanged, where k·measured ÷ Q would miss by a bit in many of them.
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int tried = 0, productFirstMissed = 0;
    for (int i = 0; i < 2000; ++i) {
        DamInputs in;
        in.H1 = 10 + 40 * unit(random);
        in.H2 = in.H1 * 0.3 * unit(random);
        in.Hd = in.H1 + 1 + 5 * unit(random);
        in.k = std::exp(std::log(1e-3) + std::log(1e7) * unit(random));
        in.L = 1 + 1000 * unit(random);
        const Form1Fields f = calculated(in);
        if (f.Q.tenThousandths <= 0) continue;
        ++tried;
        const double measured = typedLitresPerSecond(f.Q);
        const double computed = dischargeLitresPerSecond(f.Q);
        ASSERT_EQ(measured, computed) << f.Q.tenThousandths;
        const double k = f.k.toDouble();
        ASSERT_EQ(backCalculatedK(k, measured, computed), k) << k;
        productFirstMissed += k * measured / computed != k;
    }
    EXPECT_GT(tried, 1900);
    EXPECT_GT(productFirstMissed, 0);  // the order matters
}

TEST(BackCalculation, ProportionalToTheMeasuredDischarge) {
    EXPECT_EQ(backCalculatedK(100.0, 2.0, 1.0), 200.0);
    EXPECT_EQ(backCalculatedK(100.0, 0.0, 1.0), 0.0);
    // Q_FEM in 10^-8 m³/s: 114548.3 is 1.145483 L/s.
    EXPECT_DOUBLE_EQ(litresPerSecondOf(114548.3), 1.145483);
}

// By hand, the worked example (H1 = 30, m1 = 3, dL = 12.857142857, Le = 81.857142857,
// H2 + a0 = 8.7325284633): the virtual point lies at 3·30 − 12.857142857 = 77.142857143 m from
// the upstream toe, so x = 95 is x' = 17.857142857 along the line and
// y = √(900 − (900 − 8.7325284633²)·17.857142857 ÷ 81.857142857) = √720.30... = 26.8384129 m;
// x = 120 is x' = 42.857142857, y = 21.6499647 m.
TEST(BackCalculation, FormulaLevelAgainstAHandCalculation) {
    const Form1Fields f = calculated({});
    EXPECT_NEAR(formulaLevelAt(f, 95.0), 26.8384129, 1e-7);
    EXPECT_NEAR(formulaLevelAt(f, 120.0), 21.6499647, 1e-7);
    // Upstream of where the reservoir meets the face (x = 90), the reservoir's level.
    EXPECT_EQ(formulaLevelAt(f, 40.0), 30.0);
    EXPECT_EQ(formulaLevelAt(f, 90.0), 30.0);
    // Just past it, the method's line at the face, y(dL) = √(900 − 823.74·12.857 ÷ 81.857) =
    // 27.76 m: below the reservoir by what the textbooks' correction at the face sketches.
    EXPECT_NEAR(formulaLevelAt(f, 90.0 + 1e-9), 27.7599764, 1e-6);
    // Where it meets the drain's face (x' = 84.7054, 161.85 m from the toe) it ends.
    const double end = sectionXOfSeepageLine(f, 84.70542956684301);
    EXPECT_NEAR(formulaLevelAt(f, end - 1e-6), 6.898857806466769, 1e-6);
    EXPECT_TRUE(std::isnan(formulaLevelAt(f, end + 0.01)));
}

TEST(BackCalculation, WhereAReadingLies) {
    const Form1Fields f = calculated({});
    // Upstream face 0 → 99 (Hd = 33, m1 = 3), crest to 101, slope down to the drain's top
    // (163.5, 8); the drain's face leans downstream from (151.5, 0), x = 151.5 + 1.5·y.
    EXPECT_EQ(sectionEnd(f), 163.5);
    EXPECT_EQ(surfaceHeightAt(f, 60.0), 20.0);
    EXPECT_EQ(surfaceHeightAt(f, 100.0), 33.0);
    EXPECT_EQ(surfaceHeightAt(f, 126.0), 23.0);
    struct Case {
        double x, height;
        ReadingPlace place;
    };
    const Case cases[] = {
        {60.0, 19.9, ReadingPlace::Fill},
        {60.0, 20.1, ReadingPlace::AboveSurface},
        {100.0, 33.0, ReadingPlace::Fill},
        {126.0, 23.5, ReadingPlace::AboveSurface},
        {120.0, -0.1, ReadingPlace::BelowFoundation},
        {154.0, 1.0, ReadingPlace::Drain},
        {154.0, 2.0, ReadingPlace::Fill},
        {160.0, 7.9, ReadingPlace::Fill},
        {163.4, 7.9, ReadingPlace::Drain},
        {163.5, 8.0, ReadingPlace::Fill},
    };
    for (const Case& c : cases) EXPECT_EQ(readingPlace(f, c.x, c.height), c.place) << c.x << " " << c.height;
}

}  // namespace
}  // namespace veltrane::core
