#include "core/design_checks.h"
#include "core/plausibility_checks.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/numerical_cover.h"
#include "sheet/rounded_numbers.h"

namespace veltrane::sheet {
namespace {

using core::Form1Fields;

template <runtime::Variant Form1Fields::*field>
double valueOf(const Form1Fields& f) {
    return (f.*field).toDouble();
}

// A value a plausibility check compares, by what the sheet calls it.
struct CheckedValue {
    std::string_view name;  // a formula: "H2", "Lb"
    double (*value)(const Form1Fields&);
};

// One plausibility check: what is checked, the condition that passes, the values it
// compares, and what a warning means.
struct CheckDescription {
    std::string_view title;
    std::string_view condition;
    std::array<CheckedValue, 6> values;  // up to the first without a name
    std::string_view warning;
};

constexpr CheckedValue kH1{"H1", valueOf<&Form1Fields::H1>};
constexpr CheckedValue kH2{"H2", valueOf<&Form1Fields::H2>};
constexpr CheckedValue kHd{"Hd", valueOf<&Form1Fields::Hd>};
constexpr CheckedValue kDrainHeight{"h", valueOf<&Form1Fields::h>};

constexpr std::array<CheckDescription, core::kCheckCount> kCheckDescriptions{{
    {"水流向下游", "H2 < H1", {kH2, kH1}, "下游水位不低于上游水位，Q ≤ 0"},
    {"库水位低于坝顶", "H1 < Hd", {kH1, kHd}, "上游水位达到或高过坝顶"},
    {"排水体顶低于坝顶", "h < Hd", {kDrainHeight, kHd}, "排水体顶达到或高过坝顶"},
    {"下游水位低于排水体顶", "H2 < h", {kH2, kDrainHeight}, "下游水位淹没排水体顶"},
    {"水深与高度合理", "H1 ≥ 0，H2 ≥ 0，Hd > 0，h > 0", {kH1, kH2, kHd, kDrainHeight}, "水深为负或高度不为正"},
    {"渗径为正", "Lb > 0", {CheckedValue{"Lb", valueOf<&Form1Fields::Lb>}}, "渗径不为正"},
    {"坡度与尺寸合理",
     "m1、m2、m、k、L > 0，b ≥ 0",
     {CheckedValue{"m1", valueOf<&Form1Fields::m1>}, CheckedValue{"m2", valueOf<&Form1Fields::m2>},
      CheckedValue{"m", valueOf<&Form1Fields::m>}, CheckedValue{"k", valueOf<&Form1Fields::k>},
      CheckedValue{"L", valueOf<&Form1Fields::L>}, CheckedValue{"b", valueOf<&Form1Fields::b>}},
     "坡度、渗透系数或坝长不为正，或坝顶宽为负"},
}};

// With everyGrade, the outcome the grade would not change: 通过（各级别均满足）.
void outcomeCell(std::string& out, core::Outcome outcome, bool everyGrade = false) {
    cell(out, "outcome");
    out += outcome == core::Outcome::Passed ? "通过" : outcome == core::Outcome::Warning ? "警告" : "未校核";
    if (everyGrade)
        out += outcome == core::Outcome::Passed ? "<span class=\"every-grade\">（各级别均满足）</span>"
                                                : "<span class=\"every-grade\">（各级别均不满足）</span>";
    out += "</td></tr>\n";
}

std::string_view rowClass(core::Outcome outcome) {
    return outcome == core::Outcome::Passed    ? "<tr class=\"passed\"><td>"
           : outcome == core::Outcome::Warning ? "<tr class=\"warning\"><td>"
                                               : "<tr class=\"not-checked\"><td>";
}

bool isGradient(std::string_view name) { return name.find('J') != std::string_view::npos; }

// A design check's number: its name set as a formula, a gradient to 0.001, a length to 0.01 m.
// The exit gradient of the finite-element solution, when the check judges it, is said to be
// that, and the formula's follows it with its formula.
void appendCheckNumber(std::string& out, const core::CheckNumber& number, bool referenceValue, bool numerical) {
    if (number.name == "J_FEM")
        out += "按有限元解的出逸比降 <i>J</i>";
    else if (numerical && number.name == "J")
        appendFormula(out, "公式的 J = q ÷ (k·(H2 + a0))");
    else
        appendCheckNumberName(out, number.name);
    out += " = ";
    if (isGradient(number.name)) {
        appendGradient(out, number.value);
        return;
    }
    appendLength(out, number.value);
    out += " m";
    if (referenceValue && number.name == "要求值") out += "（参考值）";
}

// A condition as a formula, where a figure's unit "m" stays an upright unit, not the slope m.
void appendCondition(std::string& out, std::string_view condition) {
    for (std::size_t unit = condition.find(" m"); unit != std::string_view::npos; unit = condition.find(" m")) {
        const bool afterFigure = unit > 0 && condition[unit - 1] >= '0' && condition[unit - 1] <= '9';
        const bool alone =
            unit + 2 == condition.size() || !std::isalnum(static_cast<unsigned char>(condition[unit + 2]));
        appendFormula(out, condition.substr(0, unit));
        if (afterFigure && alone)
            out += " m";
        else
            appendFormula(out, condition.substr(unit, 2));
        condition.remove_prefix(unit + 2);
    }
    appendFormula(out, condition);
}

// A warning's consequence, under the numbers that gave it.
void consequence(std::string& out, std::string_view warning, bool blocksDrawing = false) {
    out += "<span class=\"consequence\">";
    appendText(out, warning);
    if (blocksDrawing) out += "，断面无法绘出";
    out += "</span>";
}

// Which column of the freeboard table was taken: the operating condition, and under unusual
// operation the region; "（按工况）" where the 工况 chose the condition.
void freeboardColumn(std::string& out, const core::CaseOptions& options) {
    const bool unusual = core::operationOf(options) == core::Operation::Unusual;
    out += "；按";
    out += unusual ? "非常运用" : "正常运用";
    if (!options.operation && options.levelCase != core::LevelCase::NotGiven) out += "（按工况）";
    if (unusual) out += options.region == core::Region::MountainsAndHills ? "、山区丘陵区" : "、平原滨海区";
}

void designCheckRow(std::string& out, const core::DesignCheckResult& result, const core::CaseOptions& options) {
    const core::DesignCheckDescription& check = core::kDesignCheckDescriptions[static_cast<std::size_t>(result.check)];
    out += rowClass(result.outcome);
    appendText(out, check.title);
    out += "</td><td class=\"condition\">";
    appendCondition(out, result.numerical ? core::kNumericalExitGradientCondition : check.condition);
    out += "</td><td>";
    bool first = true;
    for (const core::CheckNumber& number : result.numbers) {
        if (number.name.empty()) break;
        if (!first) out += result.numerical ? "；" : "，";
        first = false;
        appendCheckNumber(out, number, result.referenceValue, result.numerical);
    }
    if (result.check == core::DesignCheck::Freeboard) freeboardColumn(out, options);
    if (result.projectTailwater) out += "（本工程各工况中最高的下游水位）";
    // Without the grade the requirement shown is the most any grade asks where the value passes,
    // the least where it fails; the outcome says "各级别均…".
    if (result.outcome == core::Outcome::NotChecked) {
        if (!first) out += "；";
        appendText(out, result.notCheckedBecause);
        out += "，未校核";
    }
    if (result.outcome == core::Outcome::Warning) consequence(out, check.warning);
    out += "</td><td class=\"clause\">";
    appendText(out, check.clause);
    out += "</td>";
    outcomeCell(out, result.outcome, result.everyGrade);
}

// A plausibility check that fails, in a row of the same table: its values and what it means.
void failedPlausibilityRow(std::string& out, const Form1Fields& f, const core::CheckResult& result) {
    const CheckDescription& check = kCheckDescriptions[static_cast<std::size_t>(result.check)];
    out += rowClass(core::Outcome::Warning);
    appendText(out, check.title);
    out += "</td><td class=\"condition\">";
    appendFormula(out, check.condition);
    out += "</td><td>";
    bool first = true;
    for (const CheckedValue& checked : check.values) {
        if (checked.name.empty()) break;
        if (!first) out += "，";
        first = false;
        appendFormula(out, checked.name);
        out += " = ";
        appendNumber(out, checked.value(f));
    }
    consequence(out, check.warning, core::checkBlocksDrawing(result.check));
    out += "</td><td class=\"clause\">合理性校核</td>";
    outcomeCell(out, core::Outcome::Warning);
}

// Which edition is cited, and what of it could be confirmed where.
constexpr std::string_view kEditionNote =
    "依据 SL 274—2020《碾压式土石坝设计规范》（替代 2001 版；版本与 2021-02-28 实施据该标准公开的封面与前言核实）；"
    "2020 版的条号与数值未能核实，条文按内容引用，方括号内为 2001 版条号。";

// Where the water leaves, as a line that reaches the slope or not tells it.
std::string_view whereItLeaves(bool reachesSlope) {
    return reachesSlope ? "逸出至排水体以上的下游坝坡" : "在排水体上游坡面逸出";
}

// One story on the page: where the formula's line and the finite-element free surface part on
// whether the water reaches the downstream slope above the drain, both covers side by side,
// and which line to believe. Nothing where they agree, or where the check was not done.
void whereTheLinesDisagree(std::string& out, const CaseRecord& record) {
    const std::optional<bool> numericalReaches = numericalLineReachesSlope(record);
    if (!numericalReaches) return;
    const core::DesignCheckResult& formula =
        record.review.designChecks[static_cast<std::size_t>(core::DesignCheck::LineBelowSlope)];
    const bool formulaReaches = !*numericalReaches;
    const std::optional<double> numerical = numericalCoverUnderSlope(record.result.fields, record.fem);
    out += "<p class=\"case-note lines-disagree\">浸润线与下游坝坡：按公式的浸润线，坡面与浸润线的最小距离为 ";
    appendLength(out, formula.numbers[0].value);
    out += " m，";
    out += whereItLeaves(formulaReaches);
    out += "；按有限元解的浸润线（见数值校核），最小距离为 ";
    appendSupportedBy(out, *numerical, record.fem.exitError, 2);
    out += " m，";
    out += whereItLeaves(*numericalReaches);
    out += "（出逸点高 ";
    appendSupportedBy(out, record.fem.exitPoint.y, record.fem.exitError, 2);
    out +=
        " m）。两者不一致：有限元解不作公式的简化假定，其浸润线是实际浸润线的较好估计，"
        "上表的“浸润线在下游坝坡以下”按公式的浸润线判定，宜以有限元解为准复核。</p>\n";
}

}  // namespace

void appendCheckNumberName(std::string& out, std::string_view name) {
    if (name == "J_cr")
        appendSymbol(out, "Jcr");
    else if (name == "J_FEM")
        out += "<i>J</i><sub>FEM</sub>";
    else if (name == "H2max")
        out += "<i>H</i><sub>2,max</sub>";
    else if (name == "h − H2max")
        out += "<i>h</i> − <i>H</i><sub>2,max</sub>";
    else
        appendFormula(out, name);
}

std::string_view plausibilityWarning(core::Check check) {
    return kCheckDescriptions[static_cast<std::size_t>(check)].warning;
}

std::optional<bool> numericalLineReachesSlope(const CaseRecord& record) {
    if (!record.checkedWithFem) return std::nullopt;
    const core::DesignCheckResult& formula =
        record.review.designChecks[static_cast<std::size_t>(core::DesignCheck::LineBelowSlope)];
    const std::optional<double> numerical = numericalCoverUnderSlope(record.result.fields, record.fem);
    if (formula.outcome == core::Outcome::NotChecked || !numerical) return std::nullopt;
    const bool formulaReaches = formula.outcome == core::Outcome::Warning;
    const bool numericalReaches = record.fem.exitFace == fem::ExitFace::Slope || *numerical < 0;
    if (formulaReaches == numericalReaches) return std::nullopt;
    return numericalReaches;
}

std::string_view plausibilityTitle(core::Check check) {
    return kCheckDescriptions[static_cast<std::size_t>(check)].title;
}

std::size_t warningCount(const core::CaseReview& review) {
    std::size_t count = 0;
    for (const core::DesignCheckResult& result : review.designChecks)
        if (result.outcome == core::Outcome::Warning) ++count;
    for (const core::CheckResult& result : review.checks)
        if (!result.passed && !shownAsDesignCheck(result.check)) ++count;
    return count;
}

// The design checks in a table; the plausibility checks that fail as further rows of it, and
// those that pass named in one line (their values are the inputs and Lb, shown above).
void checksSection(std::string& out, const CaseRecord& record) {
    out +=
        "<table class=\"checks\"><thead><tr><th>校核</th><th>条件</th><th>数值</th><th>依据</th>"
        "<th>结论</th></tr></thead><tbody>\n";
    bool reference = false;
    for (const core::DesignCheckResult& result : record.review.designChecks) {
        designCheckRow(out, result, record.result.options);
        reference = reference || result.referenceValue;
    }
    std::string passed;
    for (const core::CheckResult& result : record.review.checks) {
        if (shownAsDesignCheck(result.check)) continue;
        if (!result.passed) {
            failedPlausibilityRow(out, record.result.fields, result);
            continue;
        }
        if (!passed.empty()) passed += "；";
        appendFormula(passed, kCheckDescriptions[static_cast<std::size_t>(result.check)].condition);
    }
    out += "</tbody></table>\n";
    whereTheLinesDisagree(out, record);
    out += "<p class=\"case-note\">";
    if (!passed.empty()) out += "合理性校核通过：" + passed + "。";
    out +=
        "坝顶超高只比安全加高 <i>A</i>，未计波浪爬高与风壅水面高度，排水体顶另须高出波浪爬高："
        "这两条是必要条件，不是充分条件。";
    out += kEditionNote;
    if (reference) out += "参考值：未能核实，使用前请按 SL 274—2020 原文核对。";
    out += "</p>\n";
}

}  // namespace veltrane::sheet
