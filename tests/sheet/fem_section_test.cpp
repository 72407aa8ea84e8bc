// The finite-element check on the sheet: its numbers as fem::checkWithFem gives them, its
// flow net over the section, on a second page of the case with the pages numbered through;
// why a check was not made; and a sheet without the check as it always was.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>

#include "fem/fem_check.h"
#include "sheet/calculation_sheet.h"
#include "sheet/rounded_numbers.h"
#include "tests/support/dam_inputs.h"
#include "tests/support/sheet_text.h"

namespace veltrane::sheet {
namespace {

using testing::kDate;
using testing::occurrences;
using testing::page;
using testing::rowStartingWith;
using testing::sheetOf;
using testing::written;
using veltrane::testing::computedCase;
using veltrane::testing::DamInputs;

constexpr std::string_view kPageStart = "<section class=\"page\">";

// A table cell's text of the value, in its shortest form: ">573.5743452095435<".
std::string cellText(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string cell = ">";
    cell.append(text, end);
    cell += '<';
    return cell;
}

TEST(FemSection, WorkedExampleShowsTheCheckAsTheSolverGivesIt) {
    const core::ComputedCase computed = computedCase({});
    const fem::FemCheck fem = fem::checkWithFem(computed.fields);
    ASSERT_EQ(fem.error, fem::FemError::None);
    const std::string sheet = sheetOfOneCase(computed, "1.00", kDate);
    ASSERT_EQ(occurrences(sheet, kPageStart), 2u);
    const std::string first = page(sheet, 1), second = page(sheet, 2);

    // The case's page as before, up to its drawing; the check and the appendix on the next.
    EXPECT_NE(first.find("第 1 页，共 2 页"), std::string::npos);
    EXPECT_NE(first.find("五、断面图"), std::string::npos);
    EXPECT_EQ(first.find("附：全精度数值"), std::string::npos);
    EXPECT_NE(second.find("工况 1 · 计算完成 · 第 2 页，共 2 页"), std::string::npos);
    EXPECT_NE(second.find("<h2>六、数值校核（有限元）</h2>"), std::string::npos);
    EXPECT_LT(second.find("数值校核"), second.find("附：全精度数值"));

    const struct {
        std::string_view row;
        double value;
    } rows[] = {
        {"单宽渗流量（有限元", fem.q},
        {"单宽流出量", fem.outflow},
        {"坝段渗流量（有限元）", fem.Q},
        {"公式的偏差", fem.deviation},
        {"出逸点高度", fem.exitPoint.y},
        {"出逸点距上游坝踵", fem.exitPoint.x},
        {"出逸处最大渗透比降", fem.exitGradient},
    };
    for (const auto& [row, value] : rows)
        EXPECT_NE(rowStartingWith(second, row).find(cellText(value)), std::string::npos) << row;
    EXPECT_NE(rowStartingWith(second, "出逸点所在坡面").find(fem::exitFaceText(fem.exitFace)), std::string::npos);
    // The mesh and the iterations.
    EXPECT_NE(second.find(std::to_string(fem.nodes) + " 个节点，" + std::to_string(fem.triangles) + " 个三角形单元"),
              std::string::npos);
    EXPECT_NE(second.find("迭代 " + std::to_string(fem.iterations) + " 次收敛"), std::string::npos);
    for (std::string_view words : {"固定网格", "线性三角形单元", "残余渗透系数", "完全透水", "水头等于高程", "主动集",
                                   "加粗一倍的网格", "为计算结果；有限元数值解只作校核"})
        EXPECT_NE(second.find(words), std::string::npos) << words;
    EXPECT_EQ(second.find("试算浸润线法"), std::string::npos);

    // The flow net over the section: every line the net holds, the free surface, its exit.
    EXPECT_NE(second.find("<title>有限元流网图</title>"), std::string::npos);
    EXPECT_EQ(occurrences(second, "class=\"equipotential\""), fem.net.equipotentials.size() + 1);  // + legend
    EXPECT_EQ(occurrences(second, "class=\"stream-line\""), fem.net.streamLines.size() + 1);
    EXPECT_EQ(occurrences(second, "class=\"fem-surface\""), 2u);
    EXPECT_EQ(occurrences(second, "class=\"fem-exit\""), 2u);
    // The exit point named by its face beside it.
    EXPECT_NE(second.find("出逸点（" + std::string(fem::exitFaceText(fem.exitFace)) + "）</text>"), std::string::npos);
}

TEST(FemSection, CaseTheSolverCannotHandleSaysWhy) {
    const struct {
        const char* name;
        DamInputs in;
        fem::FemOptions options;
        fem::FemError error;
    } cases[] = {
        {"no water flows downstream", {.H1 = 5, .H2 = 30}, {}, fem::FemError::NoWater},
        {"the free surface does not settle", {}, {.maxIterations = 1}, fem::FemError::NoConvergence},
    };
    for (const auto& c : cases) {
        const core::ComputedCase computed = computedCase(c.in);
        const fem::FemCheck fem = fem::checkWithFem(computed.fields, c.options);
        ASSERT_EQ(fem.error, c.error) << c.name;
        const std::string second =
            page(sheetOf([&](CalculationSheet& s) { s.computedCase("A", computed, {}, &fem); }), 2);
        EXPECT_NE(second.find("数值校核（有限元）"), std::string::npos) << c.name;
        EXPECT_NE(second.find(fem::femErrorText(c.error)), std::string::npos) << c.name;
        EXPECT_EQ(second.find("单宽渗流量（有限元"), std::string::npos) << c.name;
        EXPECT_EQ(second.find("有限元流网图"), std::string::npos) << c.name;
        EXPECT_NE(second.find("附：全精度数值"), std::string::npos) << c.name;
    }
}

// A section the formula's page cannot draw (a vertical upstream face fails its slope check)
// is solved all the same; its page gives the figures and says why there is no flow net.
TEST(FemSection, SectionThatCannotBeDrawnKeepsItsFigures) {
    const core::ComputedCase computed = computedCase({.m1 = 0});
    const fem::FemCheck fem = fem::checkWithFem(computed.fields);
    ASSERT_EQ(fem.error, fem::FemError::None);
    const std::string second = page(sheetOf([&](CalculationSheet& s) { s.computedCase("A", computed, {}, &fem); }), 2);
    EXPECT_NE(rowStartingWith(second, "单宽渗流量（有限元").find(cellText(fem.q)), std::string::npos);
    EXPECT_NE(second.find("断面无法按比例绘出（见断面图），流网图从略"), std::string::npos);
    EXPECT_EQ(second.find("<svg"), std::string::npos);
}

// Without the check a sheet stays as it was: one page a case, no trace of the check, not even
// in its styles. With it on one case, the other cases' pages are the same but for the count
// of pages, and the numbers run on through the check's page.
TEST(FemSection, OnlyTheCheckedCaseGetsAPageMore) {
    const core::ComputedCase a = computedCase({}), b = computedCase({.H2 = 3}), c = computedCase({.b = 6});
    const fem::FemCheck fem = fem::checkWithFem(b.fields);
    CalculationSheet without("1.00", kDate), with("1.00", kDate);
    for (CalculationSheet* sheet : {&without, &with}) {
        sheet->computedCase("A", a);
        sheet->computedCase("B", b, {}, sheet == &with ? &fem : nullptr);
        sheet->computedCase("C", c);
    }
    const std::string plain = written(without), checked = written(with);
    EXPECT_EQ(plain.find("数值校核"), std::string::npos);
    EXPECT_EQ(plain.find("fem"), std::string::npos);
    EXPECT_NE(checked.find("svg .fem-surface"), std::string::npos);

    ASSERT_EQ(occurrences(plain, kPageStart), 3u);
    ASSERT_EQ(occurrences(checked, kPageStart), 4u);
    const auto recount = [](std::string text) {
        const std::size_t at = text.find("共 4 页");
        return at == std::string::npos ? text : text.replace(at, std::string_view("共 4 页").size(), "共 3 页");
    };
    EXPECT_EQ(recount(page(checked, 1)), page(plain, 1));
    const std::string_view heads[] = {"工况 1 · 计算完成 · 第 1 页，共 4 页", "工况 2 · 计算完成 · 第 2 页，共 4 页",
                                      "工况 2 · 计算完成 · 第 3 页，共 4 页", "工况 3 · 计算完成 · 第 4 页，共 4 页"};
    for (std::size_t i = 0; i < std::size(heads); ++i)
        EXPECT_NE(page(checked, i + 1).find(heads[i]), std::string::npos) << heads[i];
    EXPECT_NE(page(checked, 3).find("数值校核（有限元）"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::sheet
