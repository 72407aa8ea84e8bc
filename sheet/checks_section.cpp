#include "core/design_checks.h"
#include "core/plausibility_checks.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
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

void outcomeCell(std::string& out, core::Outcome outcome) {
    cell(out, "outcome");
    out += outcome == core::Outcome::Passed ? "通过" : outcome == core::Outcome::Warning ? "警告" : "未校核";
    out += "</td></tr>\n";
}

std::string_view rowClass(core::Outcome outcome) {
    return outcome == core::Outcome::Passed    ? "<tr class=\"passed\"><td>"
           : outcome == core::Outcome::Warning ? "<tr class=\"warning\"><td>"
                                               : "<tr class=\"not-checked\"><td>";
}

bool isGradient(std::string_view name) { return name.find('J') != std::string_view::npos; }

// A design check's number: its name set as a formula, a gradient to 0.001, a length to 0.01 m.
void appendCheckNumber(std::string& out, const core::CheckNumber& number, bool referenceValue) {
    if (number.name == "J_cr")
        appendSymbol(out, "Jcr");
    else
        appendFormula(out, number.name);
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

void designCheckRow(std::string& out, const core::DesignCheckResult& result) {
    const core::DesignCheckDescription& check = core::kDesignCheckDescriptions[static_cast<std::size_t>(result.check)];
    out += rowClass(result.outcome);
    appendText(out, check.title);
    if (result.outcome == core::Outcome::Warning) {
        out += "<span class=\"consequence\">";
        appendText(out, check.warning);
        out += "</span>";
    }
    out += "</td><td class=\"condition\">";
    appendCondition(out, check.condition);
    out += "</td><td>";
    bool first = true;
    for (const core::CheckNumber& number : result.numbers) {
        if (number.name.empty()) break;
        if (!first) out += "，";
        first = false;
        appendCheckNumber(out, number, result.referenceValue);
    }
    if (result.outcome == core::Outcome::NotChecked) {
        if (!first) out += "；";
        appendText(out, result.notCheckedBecause);
        out += "，未校核";
    }
    out += "</td><td class=\"clause\">";
    appendText(out, check.clause);
    out += "</td>";
    outcomeCell(out, result.outcome);
}

// One plausibility check in three cells: what, the condition with its values, the outcome.
void plausibilityCells(std::string& out, const Form1Fields& f, const core::CheckResult& result) {
    const CheckDescription& check = kCheckDescriptions[static_cast<std::size_t>(result.check)];
    out += result.passed ? "<td class=\"passed\">" : "<td class=\"warning\">";
    appendText(out, check.title);
    if (!result.passed) {
        out += "<span class=\"consequence\">";
        appendText(out, check.warning);
        if (core::checkBlocksDrawing(result.check)) out += "，断面无法绘出";
        out += "</span>";
    }
    out += result.passed ? "</td><td class=\"passed condition\">" : "</td><td class=\"warning condition\">";
    appendFormula(out, check.condition);
    out += "：";
    bool first = true;
    for (const CheckedValue& checked : check.values) {
        if (checked.name.empty()) break;
        if (!first) out += "，";
        first = false;
        appendFormula(out, checked.name);
        out += " = ";
        appendNumber(out, checked.value(f));
    }
    out +=
        result.passed ? "</td><td class=\"passed outcome\">通过</td>" : "</td><td class=\"warning outcome\">警告</td>";
}

}  // namespace

std::string_view plausibilityWarning(core::Check check) {
    return kCheckDescriptions[static_cast<std::size_t>(check)].warning;
}

std::size_t warningCount(const core::CaseReview& review) {
    std::size_t count = 0;
    for (const core::DesignCheckResult& result : review.designChecks)
        if (result.outcome == core::Outcome::Warning) ++count;
    for (const core::CheckResult& result : review.checks)
        if (!result.passed && !shownAsDesignCheck(result.check)) ++count;
    return count;
}

void checksSection(std::string& out, const CaseRecord& record) {
    out +=
        "<table class=\"checks\"><thead><tr><th>校核</th><th>条件</th><th>数值</th><th>依据</th>"
        "<th>结论</th></tr></thead><tbody>\n";
    bool reference = false;
    for (const core::DesignCheckResult& result : record.review.designChecks) {
        designCheckRow(out, result);
        reference = reference || result.referenceValue;
    }
    out +=
        "</tbody></table>\n<p class=\"case-note\">坝顶超高只比较安全加高 <i>A</i>，未计波浪爬高与风壅水面高度，"
        "排水体顶另须高出波浪沿坡面的爬高：满足这两条是必要条件，不是充分条件。";
    if (reference) out += "参考值：该要求值未能在标准的公开文本中逐条核实，仅供参考，使用前请按现行标准核对。";
    out +=
        "</p>\n<table class=\"plausibility\"><thead><tr><th>合理性校核</th><th>条件与数值</th><th>结论</th>"
        "<th>合理性校核</th><th>条件与数值</th><th>结论</th></tr></thead><tbody>\n";
    std::size_t shown = 0;
    for (const core::CheckResult& result : record.review.checks) {
        if (shownAsDesignCheck(result.check)) continue;
        if (shown % 2 == 0) out += shown == 0 ? "<tr>" : "</tr>\n<tr>";
        plausibilityCells(out, record.result.fields, result);
        ++shown;
    }
    if (shown % 2 == 1) out += "<td colspan=\"3\"></td>";
    out += "</tr>\n</tbody></table>\n";
}

}  // namespace veltrane::sheet
