#include <cmath>

#include "core/design_checks.h"
#include "core/seepage.h"
#include "fem/fem_check.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/rounded_numbers.h"

namespace veltrane::sheet {
namespace {

constexpr double kSecondsPerDay = 86400;

// "Q = 0.001006 m³/s（86.95 m³/d）".
void appendDischarge(std::string& out, double cubicMetresPerSecond) {
    appendFourFigures(out, cubicMetresPerSecond);
    out += " m<sup>3</sup>/s（";
    appendFourFigures(out, cubicMetresPerSecond * kSecondsPerDay);
    out += " m<sup>3</sup>/d）";
}

// What the two solutions give, and which of them the leakage estimate takes.
void discharges(std::string& out, const CaseRecord& record) {
    const core::Form1Fields& f = record.result.fields;
    out += "按公式，坝长 <i>L</i> = ";
    appendNumber(out, f.L.toDouble());
    out += " m 的渗流量 <i>Q</i> = ";
    appendDischarge(out, core::dischargeCubicMetresPerSecond(f.Q));
    out += "。";
    if (!record.checkedWithFem) {
        out += "未用有限元法复核，渗漏量估算取公式的 <i>Q</i>。";
        const std::optional<int>& grade = record.result.options.grade;
        if (grade && *grade <= 2) out += "本坝为 " + std::to_string(*grade) + " 级，设计标准要求另作数值法渗流分析。";
        return;
    }
    if (record.fem.error != fem::FemError::None) {
        // Why stands just above, in the check's own section.
        out += "有限元数值校核未能完成（原因见数值校核），渗漏量估算取公式的 <i>Q</i>。";
        return;
    }
    const LeakageEstimate estimate = leakageEstimate(record);
    out += "有限元数值校核得 <i>Q</i><sub>FEM</sub> = ";
    appendDischarge(out, record.fem.Q * 1e-8);
    out += "，公式的偏差为 ";
    appendDeviation(out, record.fem);
    out += " %。渗漏量估算取两者中的较大者，即";
    out += estimate.numerical ? "有限元的 <i>Q</i><sub>FEM</sub>" : "公式的 <i>Q</i>";
    out += " = ";
    appendDischarge(out, estimate.cubicMetresPerSecond);
    out += "。";
}

// The checks that warn with what they ask for, those that pass, and what was left unchecked
// for want of data.
void checks(std::string& out, const CaseRecord& record) {
    std::string warned, passed, unchecked;
    const std::optional<bool> numericalReaches = numericalLineReachesSlope(record);
    for (const core::DesignCheckResult& result : record.review.designChecks) {
        const core::DesignCheckDescription& check =
            core::kDesignCheckDescriptions[static_cast<std::size_t>(result.check)];
        if (result.outcome == core::Outcome::Warning) {
            appendText(warned, check.title);
            warned += result.everyGrade ? "不满足要求（各级别均不满足），" : "不满足要求，";
            appendText(warned, check.warning);
            if (result.check == core::DesignCheck::LineBelowSlope && numericalReaches)
                warned += "。此为按公式的浸润线；有限元解的浸润线在排水体上游坡面逸出，两者不一致，宜以有限元解复核";
            warned += "。";
        } else if (result.check == core::DesignCheck::LineBelowSlope && numericalReaches) {
            warned +=
                "浸润线在下游坝坡以下：按公式的浸润线满足，但有限元解的浸润线逸出至排水体以上的下游坝坡，"
                "两者不一致，宜以有限元解复核。";
        } else if (result.outcome == core::Outcome::Passed) {
            if (!passed.empty()) passed += "、";
            appendText(passed, check.title);
            if (result.everyGrade) passed += "（各级别均满足）";
        } else {
            if (!unchecked.empty()) unchecked += "；";
            appendText(unchecked, check.title);
            unchecked += "（";
            appendText(unchecked, result.notCheckedBecause);
            unchecked += "）";
        }
    }
    for (const core::CheckResult& result : record.review.checks) {
        if (result.passed || shownAsDesignCheck(result.check)) continue;
        warned += "合理性校核：";
        appendText(warned, plausibilityWarning(result.check));
        warned += "，请核对输入。";
    }
    out += warned;
    if (!passed.empty()) out += passed + "满足要求。";
    if (!unchecked.empty()) out += "因资料不全未校核：" + unchecked + "。";
    if (warned.empty() && passed.empty() && unchecked.empty()) out += "无校核结论。";
}

}  // namespace

LeakageEstimate leakageEstimate(const CaseRecord& record) {
    const double formula = core::dischargeCubicMetresPerSecond(record.result.fields.Q);
    if (!record.checkedWithFem || record.fem.error != fem::FemError::None) return {formula, false};
    const double numerical = record.fem.Q * 1e-8;
    return numerical > formula ? LeakageEstimate{numerical, true} : LeakageEstimate{formula, false};
}

void appendDeviation(std::string& out, const fem::FemCheck& fem) {
    const double relativeError = fem.q != 0 ? std::fabs(fem.qError / fem.q) : 0.0;
    appendSupportedBy(out, fem.deviation, relativeError * 100, 2);
}

void conclusionSection(std::string& out, const CaseRecord& record) {
    out += "<div class=\"conclusion\"><p>";
    if (record.result.options.levelCase == core::LevelCase::RapidDrawdown)
        out += "库水位骤降为非稳定渗流，本法未计算该工况；以下结果只是按所填水位的稳定渗流，不代表骤降过程。";
    discharges(out, record);
    checks(out, record);
    out += "</p></div>\n";
}

}  // namespace veltrane::sheet
