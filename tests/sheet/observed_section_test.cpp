// The page 实测对比 and the summary's columns, with a numerical check made by hand (a straight
// free surface), so that every number on the page is checked against a hand calculation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/back_calculation.h"
#include "fem/fem_check.h"
#include "sheet/calculation_sheet.h"
#include "tests/support/dam_inputs.h"
#include "tests/support/sheet_text.h"

namespace veltrane::sheet {
namespace {

using testing::kDate;
using testing::occurrences;
using testing::page;
using testing::rowStartingWith;
using testing::written;
using veltrane::testing::computedCase;

// The free surface straight from the reservoir's edge (90, 30) down to (160, 6); on the coarse
// mesh to (160, 5): at x the difference is (x − 90) ÷ 70 m; the rows 0.5 m high.
fem::FemCheck straightSurfaceCheck(const core::Form1Fields& f) {
    fem::FemCheck check;
    check.q = 572.7415639349331;
    check.Q = f.L.toDouble() * check.q;
    check.exitPoint = {160, 6};
    check.meshSize = 0.5;
    check.net.freeSurface.points[0] = {90, 30};
    check.net.freeSurface.points[1] = {160, 6};
    check.net.freeSurface.count = 2;
    check.coarseSurface.points[0] = {90, 30};
    check.coarseSurface.points[1] = {160, 5};
    check.coarseSurface.count = 2;
    return check;
}

// The worked example on ▽100, measured at exactly its computed 1.006317736 L/s, with its
// readings; a second case without any.
std::string sheetWith(const std::vector<core::PiezometerReading>& readings, bool measured = true) {
    core::ComputedCase c = computedCase({});
    c.options.foundationElevation = 100.0;
    if (measured) c.options.measuredDischarge = 1.006317736;
    const fem::FemCheck check = straightSurfaceCheck(c.fields);
    std::string records;
    recordComputedCase(records, "正常蓄水位", c, {}, &check, readings);
    recordComputedCase(records, "汛限水位", computedCase({}), {}, &check);
    CalculationSheet sheet("1.00", kDate);
    sheet.addRecords(records);
    return written(sheet);
}

// By hand: the formula's line at 95, 120 and 158 m is 26.84, 21.65 and 9.29 m
// (tests/core/back_calculation_test.cpp); the straight surface 30 − 24·(x − 90) ÷ 70 is 28.29,
// 19.71 and 6.69 m, known to (x − 90) ÷ 70: 0.07, 0.43, 0.97 m (half a row is 0.25).
TEST(ObservedSection, ReadingsAgainstBothLines) {
    const std::string html =
        sheetWith({{"P1", 95, 25.1}, {"P2", 120, 21}, {"P3", 158, 2.5}, {"P4", 60, 25}, {"P5", 130, -0.5}});
    const std::string observed = page(html, 3);
    ASSERT_NE(observed.find("实测对比"), std::string::npos);
    const std::string p1 = rowStartingWith(observed, "<td>P1</td>");
    for (std::string_view text : {"95.00", "25.10", "▽125.10", "26.84", "−1.74", "28.29", "−3.19", "±0.25"})
        EXPECT_NE(p1.find(text), std::string::npos) << text << " in " << p1;
    const std::string p2 = rowStartingWith(observed, "<td>P2</td>");
    for (std::string_view text : {"21.65", "−0.65", "19.71", "+1.29", "±0.43", "高于有限元浸润线，超出其精度"})
        EXPECT_NE(p2.find(text), std::string::npos) << text << " in " << p2;
    EXPECT_EQ(p1.find("超出其精度"), std::string::npos);
    const std::string p3 = rowStartingWith(observed, "<td>P3</td>");
    for (std::string_view text : {"9.29", "−6.79", "6.69", "−4.19", "±0.97", "在排水棱体内"})
        EXPECT_NE(p3.find(text), std::string::npos) << text << " in " << p3;
    EXPECT_NE(rowStartingWith(observed, "<td>P4</td>").find("高于坝面，不在坝体内"), std::string::npos);
    EXPECT_NE(rowStartingWith(observed, "<td>P4</td>").find("计算水位取库水位"), std::string::npos);
    EXPECT_NE(rowStartingWith(observed, "<td>P5</td>").find("低于坝基面，不在坝体内"), std::string::npos);
    // Only P2 stands above the numerical line by more than its accuracy.
    EXPECT_NE(observed.find("<b>P2 的实测水位高于有限元浸润线"), std::string::npos);
    // Each reading marked on the section.
    EXPECT_EQ(occurrences(observed, "class=\"observed\""), 5u + 1u);  // and the legend's
    EXPECT_EQ(occurrences(observed, "class=\"observed-name\""), 5u);
    // Every digit in the appendix: 28.285714… = 30 − 24·5 ÷ 70 (the line's points are floats,
    // exact here), and k反算 = k.
    EXPECT_NE(observed.find("P1 处有限元浸润线 = <span class=\"full\">28.285714285714285</span>"), std::string::npos);
    EXPECT_NE(observed.find("<i>k</i><sub>反算</sub> = <span class=\"full\">100</span>"), std::string::npos);

    // The summary: the largest differences of the readings in the body (P4 and P5 are not),
    // and k反算, equal to k.
    const std::string summary = html.substr(0, html.find("<section class=\"page\">"));
    const std::string measured = summary.substr(summary.find("<table class=\"summary measured\">"));
    const std::string first = rowStartingWith(measured, "<td>正常蓄水位</td>");
    EXPECT_NE(first.find(">−6.79</td><td class=\"number\">−4.19</td><td class=\"number\">100.0</td>"),
              std::string::npos)
        << first;
    EXPECT_EQ(measured.find("汛限水位"), std::string::npos);
}

TEST(ObservedSection, KBackCalculatedInBothUnits) {
    const std::string observed = page(sheetWith({}), 3);
    const std::string formula = rowStartingWith(observed, "反算渗透系数（公式）");
    for (std::string_view text : {"100.0", "1.000×10<sup>−4</sup>", "1.00"})
        EXPECT_NE(formula.find(text), std::string::npos) << text << " in " << formula;
    // Against Q_FEM = 200 × 572.74…, 1.145483 L/s: 100 × 1.006317736 ÷ 1.145483 = 87.85.
    const std::string numerical = rowStartingWith(observed, "反算渗透系数（有限元）");
    for (std::string_view text : {"87.85", "8.785×10<sup>−5</sup>", "0.879"})
        EXPECT_NE(numerical.find(text), std::string::npos) << text << " in " << numerical;
    EXPECT_NE(observed.find("比远离 1"), std::string::npos);
    EXPECT_EQ(observed.find("测压管水位与浸润线"), std::string::npos);  // no readings
}

// Without the check, the readings against the formula's line alone, and the page says so.
TEST(ObservedSection, WithoutTheCheck) {
    core::ComputedCase c = computedCase({});
    const core::PiezometerReading readings[] = {{"P1", 95, 25.1}};
    std::string records;
    recordComputedCase(records, "正常蓄水位", c, {}, nullptr, readings);
    CalculationSheet sheet("1.00", kDate);
    sheet.addRecords(records);
    const std::string observed = page(written(sheet), 2);
    EXPECT_NE(rowStartingWith(observed, "<td>P1</td>").find("−1.74"), std::string::npos);
    EXPECT_EQ(observed.find("有限元 (m)"), std::string::npos);
    EXPECT_NE(observed.find("未做有限元校核"), std::string::npos);
}

// Nothing measured: the pages and the summary as they were.
TEST(ObservedSection, NoneWithoutMeasurements) {
    const std::string html = sheetWith({}, false);
    EXPECT_EQ(html.find("实测对比"), std::string::npos);
    EXPECT_EQ(html.find("测压管水位最大差"), std::string::npos);
    EXPECT_NE(html.find("共 4 页"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::sheet
