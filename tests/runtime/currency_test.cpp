// Q's currency value: rounding to ten-thousandths, the edges of its range, and its text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "runtime/currency.h"
#include "runtime/error.h"
#include "tests/support/raises.h"
#include "tests/support/worked_example.h"

namespace veltrane::runtime {
namespace {

struct Rounding {
    double value;
    std::int64_t count;
};

TEST(Currency, RoundsScaledValueToNearestTiesToEven) {
    const Rounding table[] = {
        {testing::kWorkedExampleQuotient, testing::kWorkedExampleDischargeCount},
        {-53337.266752977645, -533'372'668},
        {0.03125, 312},  // 312.5: the even neighbour is below
        {0.09375, 938},  // 937.5: the even neighbour is above
        {-0.03125, -312},
        {-0.09375, -938},
        {0.0, 0},
        {-0.0, 0},
        {0.00001, 0},   // 0.1 of a count
        {-0.00004, 0},  // −0.4 of a count
        {0.00006, 1},
        // 922337203685477.5 scales to 9223372036854775000, which as a Double is 2^63 − 1024.
        {922337203685477.5, 9'223'372'036'854'774'784},
        // −922337203685477.5808 scales to exactly −2^63 as a Double: the most negative count.
        {-922337203685477.5808, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Rounding& r : table) EXPECT_EQ(currencyFromDouble(r.value).tenThousandths, r.count) << r.value;
}

TEST(Currency, OutsideTheRangeOverflows) {
    // 922337203685477.5807 is 922337203685477.625 as a Double, which scales to 2^63: one past the top.
    for (double value : {922337203685477.5807, 922337203685477.7, -922337203685477.7, 1.0063e16, -1e300,
                         std::numeric_limits<double>::max()}) {
        EXPECT_THAT([&] { currencyFromDouble(value); }, testing::raises(kOverflow, "溢出")) << value;
    }
}

TEST(Currency, TextIsTheExactDecimal) {
    const std::pair<std::int64_t, const char*> table[] = {
        {testing::kWorkedExampleDischargeCount, testing::kWorkedExampleDischarge},
        {-533'372'668, "-53337.2668"},
        {5000, "0.5"},
        {-5000, "-0.5"},
        {1, "0.0001"},
        {-10, "-0.001"},
        {100, "0.01"},
        {10000, "1"},
        {0, "0"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
    };
    for (const auto& [count, text] : table) {
        EXPECT_EQ(currencyToUtf8(Currency{count}), text);
        const std::string ascii = text;
        EXPECT_EQ(currencyToText(Currency{count}), std::u16string(ascii.begin(), ascii.end()));
    }
}

}  // namespace
}  // namespace veltrane::runtime
