// A table's optional cells: each value read into the options or refused with a reason that
// names its column, as the batch program's error column shows it.
#include "core/case_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace veltrane::core {
namespace {

const OptionalInput& column(std::string_view symbol) {
    // std::find_if: the page's C++ library, libc++ 13, has no std::ranges::find.
    return *std::find_if(kOptionalInputs.begin(), kOptionalInputs.end(),
                         [&](const OptionalInput& input) { return input.symbol == symbol; });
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
    return !o.grade && o.levelCase == LevelCase::NotGiven && !o.operation && o.region == Region::MountainsAndHills &&
           !o.Gs && !o.n && o.safetyFactor == 2.0 && !o.kLow && !o.kHigh && !o.frostDepth && !o.foundationElevation;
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
        Cell{"工况", "正常蓄水位", "", [](const CaseOptions& o) { return o.levelCase == LevelCase::NormalPool; }},
        Cell{"工况", "设计洪水位", "", [](const CaseOptions& o) { return o.levelCase == LevelCase::DesignFlood; }},
        Cell{"工况", "校核洪水位", "",
             [](const CaseOptions& o) {
                 return o.levelCase == LevelCase::CheckFlood && o.levelCaseName.text() == "校核洪水位";
             }},
        Cell{"工况", "库水位骤降", "", [](const CaseOptions& o) { return o.levelCase == LevelCase::RapidDrawdown; }},
        Cell{
            "工况", "施工期", "",
            [](const CaseOptions& o) { return o.levelCase == LevelCase::Other && o.levelCaseName.text() == "施工期"; }},
        Cell{"地区", "山区丘陵区", "", [](const CaseOptions& o) { return o.region == Region::MountainsAndHills; }},
        Cell{"地区", "平原滨海区", "", [](const CaseOptions& o) { return o.region == Region::PlainsAndCoast; }},
        Cell{"地区", "平原、滨海区", "", [](const CaseOptions& o) { return o.region == Region::PlainsAndCoast; }},
        Cell{"地区", "平原", "地区 列应为“山区丘陵区”或“平原滨海区”", untouched},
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

// 运用 given holds; not given, it follows the 工况: a check flood is unusual operation, every
// other level (none given included) normal.
TEST(CaseOptions, OperationFollowsTheLevelUnlessGiven) {
    const struct {
        LevelCase level;
        std::optional<Operation> given;
        Operation holds;
    } cases[] = {
        {LevelCase::NotGiven, std::nullopt, Operation::Normal},
        {LevelCase::NormalPool, std::nullopt, Operation::Normal},
        {LevelCase::DesignFlood, std::nullopt, Operation::Normal},
        {LevelCase::CheckFlood, std::nullopt, Operation::Unusual},
        {LevelCase::RapidDrawdown, std::nullopt, Operation::Normal},
        {LevelCase::Other, std::nullopt, Operation::Normal},
        {LevelCase::CheckFlood, Operation::Normal, Operation::Normal},
        {LevelCase::NormalPool, Operation::Unusual, Operation::Unusual},
    };
    for (const auto& c : cases) {
        CaseOptions options;
        options.levelCase = c.level;
        options.operation = c.given;
        EXPECT_EQ(operationOf(options), c.holds) << static_cast<int>(c.level);
    }
}

// A 工况 name longer than the case keeps is cut before a character, never inside one, and says
// it was cut.
TEST(CaseOptions, LongLevelCaseNameCutBeforeACharacter) {
    std::string name;
    for (int i = 0; i < 40; ++i) name += "水";  // three bytes each
    name = "x" + name;
    CaseOptions options;
    EXPECT_EQ(column("工况").read(options, name), "");
    EXPECT_TRUE(options.levelCaseName.shortened());
    EXPECT_EQ(options.levelCaseName.text(), name.substr(0, 1 + 29 * 3));
    options.levelCaseName.assign("校核洪水位");
    EXPECT_FALSE(options.levelCaseName.shortened());
}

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
