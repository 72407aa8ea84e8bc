// What a sheet concludes, per case and per project: the discharge a leakage estimate takes, the
// checks that warn with what they ask for, what was not checked; the cases grouped by project,
// each project with its own governing case, its drains judged against its highest tailwater.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/seepage.h"
#include "sheet/calculation_sheet.h"
#include "sheet/rounded_numbers.h"
#include "tests/support/dam_inputs.h"
#include "tests/support/sheet_text.h"

namespace veltrane::sheet {
namespace {

using testing::occurrences;
using testing::sheetOf;
using veltrane::testing::computedCase;
using veltrane::testing::withOptions;

// The text of a case's 计算结论, from the first case's page.
std::string conclusionOf(const core::ComputedCase& computed, const fem::FemCheck* fem = nullptr) {
    const std::string sheet = sheetOf([&](CalculationSheet& s) { s.computedCase("A", computed, {}, fem); });
    const std::size_t at = sheet.find("<div class=\"conclusion\">");
    return at == std::string::npos ? "" : sheet.substr(at, sheet.find("</div>", at) - at);
}

// A finite-element check that found Q_FEM (10^-8 m³/s), or failed.
fem::FemCheck femFound(double Q, fem::FemError error = fem::FemError::None) {
    fem::FemCheck check;
    check.error = error;
    check.Q = Q;
    check.q = Q / 200;
    check.qError = check.q * 1e-3;
    check.deviation = 1.0;
    return check;
}

// The worked example's Q is 100631.7736 × 10^-8 m³/s: a numerical Q above it is what the
// estimate takes, one below it leaves the formula's; without the check, or where it failed,
// the formula's, and the page says which.
TEST(Conclusion, LeakageEstimateTakesTheLargerQ) {
    const core::ComputedCase example = computedCase({});
    const struct {
        const char* what;
        std::optional<fem::FemCheck> fem;
        std::string says;
    } cases[] = {
        {"no check", std::nullopt, "未用有限元法复核，渗漏量估算取公式的 <i>Q</i>。"},
        {"larger", femFound(120000), "即有限元的 <i>Q</i><sub>FEM</sub> = " + textOf(appendFourFigures, 0.0012)},
        {"smaller", femFound(90000), "即公式的 <i>Q</i> = " + textOf(appendFourFigures, 0.001006317736)},
        {"failed", femFound(0, fem::FemError::NoConvergence), "有限元数值校核未能完成"},
    };
    for (const auto& c : cases) {
        const std::string conclusion = conclusionOf(example, c.fem ? &*c.fem : nullptr);
        EXPECT_NE(conclusion.find(c.says), std::string::npos) << c.what << ": " << conclusion;
    }
}

// A check that warns is told with what the standard asks for; one that passes for every grade
// says so; one without its data is named with the data it lacks; a 1–2 grade dam checked by the
// formula alone is reminded of the numerical analysis the standard asks for.
TEST(Conclusion, WarningsPassesAndWhatWasNotChecked) {
    core::CaseOptions soil;
    soil.Gs = 2.65;
    soil.n = 0.4;
    const std::string conclusion = conclusionOf(withOptions({}, soil));
    for (std::string_view says :
         {"渗流出口比降不满足要求，出口比降大于允许比降：出口须设满足反滤准则的反滤层保护",
          "排水体顶高出下游水位（各级别均满足）", "因资料不全未校核：浸润线低于冻结深度（未给出冻深）"})
        EXPECT_NE(conclusion.find(says), std::string::npos) << says << " in " << conclusion;
    EXPECT_EQ(conclusion.find("数值法渗流分析"), std::string::npos);

    core::CaseOptions grade2;
    grade2.grade = 2;
    EXPECT_NE(conclusionOf(withOptions({}, grade2)).find("本坝为 2 级，设计标准要求另作数值法渗流分析"),
              std::string::npos);

    core::CaseOptions drawdown;
    drawdown.levelCase = core::LevelCase::RapidDrawdown;
    drawdown.levelCaseName.assign("库水位骤降");
    EXPECT_NE(conclusionOf(withOptions({}, drawdown)).find("本法未计算该工况"), std::string::npos);
}

core::CaseOptions grade2AtLevel(core::LevelCase level) {
    core::CaseOptions options;
    options.grade = 2;
    options.levelCase = level;
    return options;
}

// Two projects and a case without one: each project's governing case its own, the drain of the
// project of several judged against its highest tailwater (7.5 m, leaving 0.5 m where grade 2
// asks 1.0 m) on the page and in the summary alike; the project alone and the case without a
// project judged on their own tailwater.
TEST(Conclusion, SummaryByProject) {
    const std::string sheet = sheetOf([](CalculationSheet& s) {
        s.computedCase("正常", withOptions({}, grade2AtLevel(core::LevelCase::NormalPool)), "清河");
        s.computedCase("白河一", withOptions({.k = 500}, grade2AtLevel(core::LevelCase::NormalPool)), "白河");
        s.computedCase("校核", withOptions({.H1 = 32, .H2 = 7.5}, grade2AtLevel(core::LevelCase::CheckFlood)), "清河");
        s.computedCase("无名", withOptions({.k = 900}, grade2AtLevel(core::LevelCase::NormalPool)));
    });
    const std::size_t summaryEnd = sheet.find("</section>");
    const std::string summary = sheet.substr(0, summaryEnd);
    EXPECT_EQ(occurrences(summary, "控制工况</td>"), 3u);
    EXPECT_NE(summary.find("<h2 class=\"project\">清河（2 个工况）</h2>"), std::string::npos);
    EXPECT_NE(summary.find("<h2 class=\"project\">未注明工程的工况（1 个工况）</h2>"), std::string::npos);
    // 清河's cases are listed together, the second one's number kept.
    EXPECT_LT(summary.find("\"name\">正常<"), summary.find("\"name\">校核<"));
    EXPECT_LT(summary.find("\"name\">校核<"), summary.find("\"name\">白河一<"));
    EXPECT_NE(summary.find("下游水位 <i>H</i><sub>2</sub> = 7.50 m 校核"), std::string::npos);

    const std::size_t firstPage = sheet.find("<h1>正常</h1>");
    const std::string pageOfNormal = sheet.substr(firstPage, sheet.find("</section>", firstPage) - firstPage);
    EXPECT_NE(pageOfNormal.find("<i>H</i><sub>2,max</sub> = 7.50 m"), std::string::npos);
    const std::size_t rowStart = summary.rfind("<tr", summary.find("\"name\">正常<"));
    const std::string rowOfNormal = summary.substr(rowStart, summary.find("</tr>", rowStart) - rowStart);
    EXPECT_NE(rowOfNormal.find("排水体顶高出下游水位"), std::string::npos) << rowOfNormal;
    for (std::string_view alone : {"<h1>白河一</h1>", "<h1>无名</h1>"}) {
        const std::size_t at = sheet.find(alone);
        EXPECT_EQ(sheet.substr(at, sheet.find("</section>", at) - at).find("2,max"), std::string::npos) << alone;
    }
}

// A drawdown's steady Q stands for no state of the dam: it never governs, and the summary says
// why it is left out; its page says the method does not compute it.
TEST(Conclusion, DrawdownGovernsNothing) {
    core::CaseOptions drawdown;
    drawdown.levelCase = core::LevelCase::RapidDrawdown;
    const std::string sheet = sheetOf([&](CalculationSheet& s) {
        s.computedCase("骤降", withOptions({.k = 900}, drawdown), "清河");
        s.computedCase("正常", computedCase({}), "清河");
    });
    const std::string summary = sheet.substr(0, sheet.find("</section>"));
    const std::size_t governing = summary.find("控制工况</td>");
    ASSERT_NE(governing, std::string::npos);
    EXPECT_GT(governing, summary.find("\"name\">正常<"));
    EXPECT_EQ(occurrences(summary, "控制工况</td>"), 1u);
    EXPECT_NE(summary.find("骤降为库水位骤降，本法（稳定渗流）不计算，不参与控制工况的比较"), std::string::npos);
    EXPECT_NE(sheet.find("本工况为库水位骤降"), std::string::npos);
}

// A long project's name is cut in the summary with "…", as the pages cut a long label.
TEST(Conclusion, SummaryCutsALongProject) {
    std::string project;
    for (int i = 0; i < 60; ++i) project += i < 40 ? "坝" : "库";
    const std::string sheet = sheetOf([&](CalculationSheet& s) {
        s.computedCase("A", computedCase({}), project);
        s.computedCase("B", computedCase({}), project);
    });
    const std::string summary = sheet.substr(0, sheet.find("</section>"));
    EXPECT_NE(summary.find(project.substr(0, 40 * 3) + "…"), std::string::npos);
    EXPECT_EQ(summary.find("库"), std::string::npos);
}

// k in cm/s beside 10^-8 m/s, three significant figures, the rounding carried into the power.
TEST(Conclusion, PermeabilityInCentimetresPerSecond) {
    const struct {
        double k;
        const char* shown;
    } cases[] = {{100, "1.00×10<sup>−4</sup>"},  {99.999, "1.00×10<sup>−4</sup>"}, {37.5, "3.75×10<sup>−5</sup>"},
                 {2.5e6, "2.50×10<sup>0</sup>"}, {3e7, "3.00×10<sup>1</sup>"},     {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(textOf(appendCentimetresPerSecond, c.k), c.shown) << c.k;
    const std::string sheet = sheetOf([](CalculationSheet& s) { s.computedCase("A", computedCase({})); });
    EXPECT_NE(sheet.find("（1.00×10<sup>−4</sup> cm/s）"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::sheet
