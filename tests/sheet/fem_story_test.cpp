// The finite-element check as the page tells it: its numbers to what their estimated error
// supports, the exit judged on its gradient, and where its free surface and the formula's line
// part on whether the water reaches the downstream slope, both covers and which to believe.
// The checks here are made by hand, so that the page's words are tested apart from the solver.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/dam_section.h"
#include "fem/fem_check.h"
#include "sheet/calculation_sheet.h"
#include "sheet/numerical_cover.h"
#include "sheet/rounded_numbers.h"
#include "tests/support/dam_inputs.h"
#include "tests/support/sheet_text.h"

namespace veltrane::sheet {
namespace {

using testing::page;
using testing::rowStartingWith;
using testing::sheetOf;
using veltrane::testing::computedCase;
using veltrane::testing::DamInputs;

// A check of the section made by hand: a free surface from the reservoir's edge on the
// upstream face, down to `cover` under the middle of the downstream slope, to an exit point at
// height exitY on the given face.
fem::FemCheck madeCheck(const core::Form1Fields& f, fem::ExitFace face, double exitY, double cover) {
    const core::DamSection s = core::damSection(f);
    const double m = f.m.toDouble(), m2 = f.m2.toDouble(), Hd = f.Hd.toDouble();
    const double middle = (s.crestDownstream.x + s.drainTop.x) / 2;
    const double slopeThere = Hd - (middle - s.crestDownstream.x) / m2;
    const core::SectionPoint exit = face == fem::ExitFace::Slope
                                        ? core::SectionPoint{s.crestDownstream.x + m2 * (Hd - exitY), exitY}
                                        : core::SectionPoint{s.drainUpstreamToe.x + m * exitY, exitY};
    fem::FemCheck check;
    check.q = 573.5743;
    check.Q = 200 * check.q;
    check.deviation = 1.23456;
    check.outflow = check.q;
    check.qError = 0.4;
    check.exitPoint = exit;
    check.exitFace = face;
    check.exitError = 0.3;
    check.exitGradient = 0.25;
    check.exitGradientAt = {exit.x - 0.5, exit.y - 0.2};
    check.nodes = 2000;
    check.triangles = 3800;
    check.meshSize = 0.42;
    check.iterations = 7;
    const core::SectionPoint surface[] = {s.reservoirAtFace, {middle, slopeThere - cover}, exit};
    for (const core::SectionPoint& p : surface)
        check.net.freeSurface.points[static_cast<std::size_t>(check.net.freeSurface.count++)] = {
            static_cast<float>(p.x), static_cast<float>(p.y)};
    return check;
}

// A cell's whole text: ">574 ± 4<".
std::string inCell(std::string_view text) {
    std::string cell = ">";
    cell += text;
    cell += '<';
    return cell;
}

// The first page (and the check's, the second) of a case with this check.
std::string sheetWith(const core::ComputedCase& computed, const fem::FemCheck* fem) {
    return sheetOf([&](CalculationSheet& s) { s.computedCase("A", computed, {}, fem); });
}

TEST(FemStory, NumbersCarryTheDecimalsTheirErrorSupports) {
    const struct {
        double error, value;
        int most;
        std::string_view text;
    } cases[] = {
        {0.4, 1.2345, 2, "1.2"},    {0.04, 1.2345, 2, "1.23"},
        {0.099, 1.2345, 2, "1.23"}, {0.004, 1.2345, 2, "1.23"},  // never more than the sheet writes
        {4, 12.345, 2, "12"},       {40, 12.345, 2, "12"},       // at least the integer
        {0, 5.0251, 2, "5.03"},     {NAN, 5.0251, 2, "5.03"},    // no error stated: the most
        {0.4, -2.345, 2, "-2.3"},   {0.4, INFINITY, 2, "超出范围"},
    };
    for (const auto& c : cases) {
        std::string text;
        appendSupportedBy(text, c.value, c.error, c.most);
        EXPECT_EQ(text, c.text) << c.error << " " << c.value;
    }
}

// q with its error, Q and the deviation to what q's relative error supports, the exit height
// and place to what its own error supports.
TEST(FemStory, CheckRowsAreRoundedToTheirError) {
    const core::ComputedCase computed = computedCase({});
    const struct {
        double qError, exitError;
        std::string_view q, deviation, exitHeight;
    } cases[] = {
        {0.4, 0.3, "573.6 ± 0.4", "1.23", "5.0"},  // q within 0.07 %
        {4, 0.03, "574 ± 4", "1.2", "5.03"},       // 0.7 %
        {40, 3, "574 ± 40", "1", "5"},             // 7 %
        {0.004, 0.003, "573.6 ± 0.004", "1.23", "5.03"},
    };
    for (const auto& c : cases) {
        fem::FemCheck check = madeCheck(computed.fields, fem::ExitFace::DrainFace, 5.0251, 2);
        check.qError = c.qError;
        check.exitError = c.exitError;
        const std::string second = page(sheetWith(computed, &check), 2);
        EXPECT_NE(rowStartingWith(second, "单宽渗流量（有限元").find(inCell(c.q)), std::string::npos)
            << c.q << "\n"
            << rowStartingWith(second, "单宽渗流量（有限元");
        EXPECT_NE(rowStartingWith(second, "公式的偏差").find(inCell(c.deviation)), std::string::npos) << c.deviation;
        EXPECT_NE(rowStartingWith(second, "出逸点高度").find(inCell(c.exitHeight)), std::string::npos) << c.exitHeight;
    }
    const fem::FemCheck check = madeCheck(computed.fields, fem::ExitFace::DrainFace, 5.0251, 2);
    const std::string second = page(sheetWith(computed, &check), 2);
    EXPECT_NE(rowStartingWith(second, "出逸点所在坡面").find("排水棱体上游坡面"), std::string::npos);
    EXPECT_NE(rowStartingWith(second, "出逸处最大渗透比降").find(">0.250<"), std::string::npos);
    for (std::string_view words :
         {"2000 个节点，3800 个三角形单元，坡面处单元高约 0.42 m；自加粗一倍的网格之解起迭代 7 次收敛",
          "加粗一倍的网格所得 <i>q</i> 与之相差 0.40（0.070 %），出逸点高度的估计误差 0.30 "
          "m（两种网格所得之差，至少为逸出面上节点的间距）"})
        EXPECT_NE(second.find(words), std::string::npos) << words;
    EXPECT_EQ(second.find("nan"), std::string::npos);
}

// The exit gradient is judged on the check's gradient where the check was done, and says so;
// the formula's J stands beside it.
TEST(FemStory, ExitGradientCheckSaysWhichGradientItJudges) {
    core::ComputedCase computed = computedCase({});
    computed.options.Gs = 2.65;
    computed.options.n = 0.4;  // [J] = 0.495
    const fem::FemCheck done = madeCheck(computed.fields, fem::ExitFace::DrainFace, 5.5, 2);
    fem::FemCheck notDone = done;
    notDone.error = fem::FemError::NoWater;
    const struct {
        const char* what;
        const fem::FemCheck* fem;
        std::string_view outcome;
        std::vector<std::string_view> shows, lacks;
    } cases[] = {
        {"checked",
         &done,
         "通过",
         {"按有限元解的出逸比降 <i>J</i> = 0.250", "；公式的 <i>J</i> = <i>q</i> ÷ (<i>k</i>·(<i>H</i><sub>2</sub>",
          ") = 0.576；", "[<i>J</i>] = 0.495", "数值解出逸处的最大比降"},
         {}},
        {"not checked", nullptr, "警告", {"<i>J</i> = 0.576", "[<i>J</i>] = 0.495"}, {"有限元", "数值解"}},
        {"check not done", &notDone, "警告", {"<i>J</i> = 0.576"}, {"有限元", "数值解"}},
    };
    for (const auto& c : cases) {
        const std::string row = rowStartingWith(page(sheetWith(computed, c.fem), 1), "<td>渗流出口比降");
        ASSERT_FALSE(row.empty()) << c.what;
        EXPECT_NE(row.find(inCell(c.outcome)), std::string::npos) << c.what << row;
        for (std::string_view shown : c.shows) EXPECT_NE(row.find(shown), std::string::npos) << c.what << ": " << shown;
        for (std::string_view absent : c.lacks)
            EXPECT_EQ(row.find(absent), std::string::npos) << c.what << ": " << absent;
    }
}

// The appendix gives the gradient judged under its own name, every digit.
TEST(FemStory, AppendixNamesTheCheckedGradient) {
    core::ComputedCase computed = computedCase({});
    const fem::FemCheck done = madeCheck(computed.fields, fem::ExitFace::DrainFace, 5.5, 2);
    const std::string sheet = sheetWith(computed, &done);
    EXPECT_NE(sheet.find("渗流出口比降 <i>J</i><sub>FEM</sub> = <span class=\"full\">0.25<"), std::string::npos);
    EXPECT_EQ(sheet.find("J_FEM"), std::string::npos);
}

TEST(FemStory, NumericalCoverUnderTheSlope) {
    const core::Form1Fields f = computedCase({}).fields;
    fem::FemCheck notDone = madeCheck(f, fem::ExitFace::DrainFace, 5.5, 2);
    notDone.error = fem::FemError::NoConvergence;
    const struct {
        const char* what;
        fem::FemCheck check;
        std::optional<double> cover;
    } cases[] = {
        {"under the slope, leaving by the drain", madeCheck(f, fem::ExitFace::DrainFace, 5.5, 2), 2.0},
        {"leaving on the slope", madeCheck(f, fem::ExitFace::Slope, 12, 3), 0.0},
        {"above the slope in the air", madeCheck(f, fem::ExitFace::DrainFace, 5.5, -0.4), -0.4},
        {"no check", notDone, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> cover = numericalCoverUnderSlope(f, c.check);
        ASSERT_EQ(cover.has_value(), c.cover.has_value()) << c.what;
        if (cover) {
            EXPECT_NEAR(*cover, *c.cover, 1e-5) << c.what;
        }
    }
}

// The one story: only where the formula's line (the worked example's passes 0.48 m under the
// slope; with h = 6 it reaches the slope) and the check's surface part on the slope, the
// 校核 section shows both covers and says which line to believe.
TEST(FemStory, DisagreementOnTheSlopeIsToldOnce) {
    const core::ComputedCase below = computedCase({}), reaching = computedCase({.h = 6});
    const fem::FemCheck belowByDrain = madeCheck(below.fields, fem::ExitFace::DrainFace, 5.5, 2);
    const fem::FemCheck belowOnSlope = madeCheck(below.fields, fem::ExitFace::Slope, 12, 3);
    const fem::FemCheck reachingByDrain = madeCheck(reaching.fields, fem::ExitFace::DrainFace, 5.5, 2);
    const fem::FemCheck reachingOnSlope = madeCheck(reaching.fields, fem::ExitFace::Slope, 12, 3);
    fem::FemCheck notDone = reachingByDrain;
    notDone.error = fem::FemError::NoConvergence;
    const struct {
        const char* what;
        const core::ComputedCase& computed;
        const fem::FemCheck* fem;
        std::vector<std::string_view> told;  // empty: no word of it
    } cases[] = {
        {"both below the slope", below, &belowByDrain, {}},
        {"formula below, check on the slope",
         below,
         &belowOnSlope,
         {"按公式的浸润线，坡面与浸润线的最小距离为 0.48 m，在排水体上游坡面逸出",
          "按有限元解的浸润线（见数值校核），最小距离为 0.0 m，逸出至排水体以上的下游坝坡（出逸点高 12.0 m）"}},
        {"formula on the slope, check by the drain",
         reaching,
         &reachingByDrain,
         {"最小距离为 -", "m，逸出至排水体以上的下游坝坡；",
          "最小距离为 0.8 m，在排水体上游坡面逸出（出逸点高 5.5 m）"}},
        {"both on the slope", reaching, &reachingOnSlope, {}},
        {"check not done", reaching, &notDone, {}},
        {"no check", reaching, nullptr, {}},
    };
    for (const auto& c : cases) {
        const std::string first = page(sheetWith(c.computed, c.fem), 1);
        const std::size_t at = first.find("lines-disagree");
        ASSERT_EQ(at != std::string::npos, !c.told.empty()) << c.what;
        if (c.told.empty()) continue;
        const std::string told = first.substr(at, first.find("</p>", at) - at);
        for (std::string_view words : c.told)
            EXPECT_NE(told.find(words), std::string::npos) << c.what << ": " << words << "\n" << told;
        EXPECT_NE(told.find("有限元解不作公式的简化假定，其浸润线是实际浸润线的较好估计"), std::string::npos);
        // In the 校核 section, after its table.
        EXPECT_LT(first.find("<td>浸润线在下游坝坡以下"), at) << c.what;
        EXPECT_LT(at, first.find("四、浸润线")) << c.what;
    }
}

}  // namespace
}  // namespace veltrane::sheet
