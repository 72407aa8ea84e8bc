// q and Q at the ends of the range of k are what the window gives for that k.
#include "core/permeability_range.h"

#include <gtest/gtest.h>

#include "core/seepage.h"
#include "runtime/error.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::core {
namespace {

using testing::calculated;

TEST(PermeabilityRange, EachEndIsTheWindowsCalculationWithThatK) {
    const Form1Fields f = calculated({});
    for (const double k : {50.0, 100.0, 0.3, 1e5}) {
        const Form1Fields typed = calculated({.k = k});
        const DischargeAtK found = dischargeAtK(f, k);
        EXPECT_EQ(found.error, 0);
        EXPECT_EQ(found.Q, typed.Q) << k;
        EXPECT_EQ(found.q, dischargePerMetre(typed)) << k;
    }
    // Half of k: half of q, and Q rounded anew to four decimals from its own quotient.
    EXPECT_EQ(dischargeAtK(f, 50).q, 251.57943396459004);
    EXPECT_EQ(dischargeAtK(f, 50).Q.tenThousandths, 503'158'868);
}

TEST(PermeabilityRange, QBeyondTheCurrencyRangeIsAnError) {
    const DischargeAtK found = dischargeAtK(calculated({}), 1e15);
    EXPECT_EQ(found.error, runtime::kOverflow);
}

TEST(PermeabilityRange, OnlyTheEndsGiven) {
    const Form1Fields f = calculated({});
    CaseOptions options;
    EXPECT_FALSE(dischargeRange(f, options).low);
    EXPECT_FALSE(dischargeRange(f, options).high);
    options.kHigh = 400;
    const DischargeRange range = dischargeRange(f, options);
    EXPECT_FALSE(range.low);
    ASSERT_TRUE(range.high);
    EXPECT_EQ(range.high->k, 400);
    EXPECT_EQ(range.high->Q, calculated({.k = 400}).Q);
}

}  // namespace
}  // namespace veltrane::core
