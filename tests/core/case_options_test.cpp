// A table's optional cells: each value read into the options or refused with a reason that
// names its column, as the batch program's error column shows it.
#include "core/case_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace veltrane::core {
namespace {

const OptionalInput& column(std::string_view symbol) {
    return *std::ranges::find(kOptionalInputs, symbol, &OptionalInput::symbol);
}

struct Cell {
    const char* symbol;
    const char* text;
    std::string_view reason;                        // empty: taken
    std::function<bool(const CaseOptions&)> holds;  // what the options say once taken
};

class OptionalCell : public ::testing::TestWithParam<Cell> {};

TEST_P(OptionalCell, TakenOrRefusedWithItsReason) {
    const Cell& c = GetParam();
    CaseOptions options;
    EXPECT_EQ(column(c.symbol).read(options, c.text), c.reason) << c.symbol << " " << c.text;
    if (c.reason.empty()) {
        EXPECT_TRUE(c.holds(options)) << c.symbol << " " << c.text;
    }
}

bool untouched(const CaseOptions& o) {
    return !o.grade && o.operation == Operation::Normal && !o.Gs && !o.n && o.safetyFactor == 2.0 && !o.kLow &&
           !o.kHigh && !o.frostDepth && !o.foundationElevation;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, OptionalCell,
    ::testing::Values(
        Cell{"级别", "1", "", [](const CaseOptions& o) { return o.grade == 1; }},
        Cell{"级别", "5", "", [](const CaseOptions& o) { return o.grade == 5; }},
        Cell{"级别", "3.0", "", [](const CaseOptions& o) { return o.grade == 3; }},
        Cell{"级别", "0", "级别 列应为 1～5 的整数", untouched},
        Cell{"级别", "6", "级别 列应为 1～5 的整数", untouched},
        Cell{"级别", "2.5", "级别 列应为 1～5 的整数", untouched}, Cell{"级别", "二", "级别 列不是数字", untouched},
        Cell{"运用", "正常", "", [](const CaseOptions& o) { return o.operation == Operation::Normal; }},
        Cell{"运用", "非常", "", [](const CaseOptions& o) { return o.operation == Operation::Unusual; }},
        Cell{"运用", "非常运用", "", [](const CaseOptions& o) { return o.operation == Operation::Unusual; }},
        Cell{"运用", "校核", "运用 列应为“正常”或“非常”", untouched},
        Cell{"Gs", "2.7", "", [](const CaseOptions& o) { return o.Gs == 2.7; }},
        Cell{"Gs", "1", "Gs 列应大于 1", untouched}, Cell{"Gs", "2.7 g/cm3", "Gs 列不是数字", untouched},
        Cell{"Gs", "1E400", "Gs 列：6 溢出", untouched},
        Cell{"n", "0.35", "", [](const CaseOptions& o) { return o.n == 0.35; }},
        Cell{"n", "0", "n 列应大于 0 且小于 1", untouched}, Cell{"n", "1", "n 列应大于 0 且小于 1", untouched},
        Cell{"安全系数", "1.5", "", [](const CaseOptions& o) { return o.safetyFactor == 1.5; }},
        Cell{"安全系数", "1", "", [](const CaseOptions& o) { return o.safetyFactor == 1.0; }},
        Cell{"安全系数", "0.9", "安全系数 列应不小于 1", untouched},
        Cell{"k下限", "50", "", [](const CaseOptions& o) { return o.kLow == 50.0; }},
        Cell{"k下限", "0", "k下限 列应大于 0", untouched},
        Cell{"k上限", "2E2", "", [](const CaseOptions& o) { return o.kHigh == 200.0; }},
        Cell{"k上限", "-1", "k上限 列应大于 0", untouched},
        Cell{"冻深", "0", "", [](const CaseOptions& o) { return o.frostDepth == 0.0; }},
        Cell{"冻深", "-0.1", "冻深 列应不小于 0", untouched},
        Cell{"底高程", "-12.5", "", [](const CaseOptions& o) { return o.foundationElevation == -12.5; }},
        Cell{"底高程", "▽100", "底高程 列不是数字", untouched}));

TEST(CaseOptions, RangeOfKRunsUpwards) {
    CaseOptions options;
    options.kLow = 200;
    options.kHigh = 50;
    EXPECT_EQ(crossCheck(options), "k下限 大于 k上限");
    options.kHigh = 200;
    EXPECT_EQ(crossCheck(options), "");
    options.kHigh.reset();
    EXPECT_EQ(crossCheck(options), "");
}

}  // namespace
}  // namespace veltrane::core
