#include "sheet/summary_page.h"

#include <cmath>
#include <optional>

#include "core/design_checks.h"
#include "core/seepage.h"
#include "runtime/currency.h"
#include "sheet/case_record.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/observed_comparison.h"
#include "sheet/rounded_numbers.h"
#include "sheet/title_block.h"

namespace veltrane::sheet {
namespace {

// Characters of a project's name the summary shows: its title block and headings are one line.
constexpr std::size_t kLongestProjectShown = 40;

void appendProject(std::string& out, const ShownText& project) {
    const ShownText shown = shownText(project.text, kLongestProjectShown);
    appendShown(out, {shown.text, shown.shortened || project.shortened});
}

void appendLabel(std::string& out, std::size_t number, const CaseRecord& record) {
    if (record.label.text.empty())
        out += "工况 " + std::to_string(number);
    else
        appendShown(out, record.label);
}

void typedCell(std::string& out, const ShownText& typed) {
    cell(out, "number typed");
    appendShown(out, typed);
    out += "</td>";
}

// Whether a case has something measured to set against its computation.
bool hasMeasurements(const CaseRecord& record) {
    return record.computed && (!record.readings.empty() || record.result.options.measuredDischarge);
}

// The project's cases that have measurements, each with the largest difference of a
// piezometer's level from each line and k back-calculated from each discharge: a small table of
// its own under the project's, so that the main one keeps its columns.
void measurementsTable(std::string& out, const ProjectGroups& groups, const ProjectGroup& group) {
    std::string rows;
    const auto optionalCell = [&](const std::optional<double>& value, auto append) {
        cell(rows, "number");
        if (value)
            append(rows, *value);
        else
            rows += "—";
        rows += "</td>";
    };
    const auto signedLength = [](std::string& text, double difference) {
        text += difference > 0 ? "+" : difference < 0 ? "−" : "";
        appendLength(text, std::fabs(difference));
    };
    const auto fourFigures = [](std::string& text, double value) { appendFourFigures(text, value); };
    for (std::size_t number : group.cases) {
        const CaseRecord record = groups.record(number);
        if (!hasMeasurements(record)) continue;
        rows += "<tr>";
        cell(rows, "number");
        rows += std::to_string(number) + "</td><td>";
        appendLabel(rows, number, record);
        rows += "</td>";
        const LargestDifference largest = largestDifference(record);
        optionalCell(largest.formula, signedLength);
        optionalCell(largest.fem, signedLength);
        const BackCalculation back = backCalculation(record);
        optionalCell(back.formula, fourFigures);
        optionalCell(back.fem, fourFigures);
        rows += "</tr>\n";
    }
    if (rows.empty()) return;
    out +=
        "<table class=\"summary measured\"><thead><tr><th class=\"number\" style=\"width: 5%\">序号</th>"
        "<th style=\"width: 23%\">工况</th>"
        "<th class=\"number\">测压管水位最大差，公式 (m)</th><th class=\"number\">测压管水位最大差，有限元 (m)</th>"
        "<th class=\"number\"><i>k</i><sub>反算</sub>，公式 (10<sup>−8</sup> m/s)</th>"
        "<th class=\"number\"><i>k</i><sub>反算</sub>，有限元 (10<sup>−8</sup> m/s)</th></tr></thead><tbody>\n";
    out += rows;
    out += "</tbody></table>\n";
}

// The names of the checks that warn, "、" between them.
std::string warningNames(const core::CaseReview& review) {
    std::string names;
    const auto add = [&](std::string_view title) {
        if (!names.empty()) names += "、";
        appendText(names, title);
    };
    for (const core::DesignCheckResult& result : review.designChecks)
        if (result.outcome == core::Outcome::Warning)
            add(core::kDesignCheckDescriptions[static_cast<std::size_t>(result.check)].title);
    for (const core::CheckResult& result : review.checks)
        if (!result.passed && !shownAsDesignCheck(result.check)) add(plausibilityTitle(result.check));
    return names;
}

// qFEM and the deviation, or why there are none.
void femCells(std::string& out, const CaseRecord& record) {
    if (!record.checkedWithFem) {
        out += "<td class=\"number missing\">—</td><td class=\"number missing\">—</td>";
        return;
    }
    if (record.fem.error != fem::FemError::None) {
        out += "<td class=\"missing\" colspan=\"2\">未能完成</td>";
        return;
    }
    cell(out, "number");
    appendSupportedBy(out, record.fem.q, record.fem.qError, 2);
    out += "</td>";
    cell(out, "number");
    appendDeviation(out, record.fem);
    out += "</td>";
}

// femColumns: whether the table has the columns of the finite-element check, which it has when
// any case of the sheet was checked.
void row(std::string& out, std::size_t number, const CaseRecord& record, bool governing, bool femColumns) {
    out += governing ? "<tr class=\"governing\">" : "<tr>";
    cell(out, "number");
    out += std::to_string(number) + "</td>";
    cell(out, "name");
    appendLabel(out, number, record);
    out += "</td>";
    if (!record.computed) {
        typedCell(out, record.typed[0]);
        typedCell(out, record.typed[1]);
        out += "<td class=\"failed\" colspan=\"" + std::to_string(femColumns ? 8 : 6) + "\">计算出错：";
        appendShown(out, record.error);
        out += "</td></tr>\n";
        return;
    }
    const core::Form1Fields& f = record.result.fields;
    numberCell(out, f.H1.toDouble());
    numberCell(out, f.H2.toDouble());
    cell(out, "number");
    appendFourFigures(out, core::dischargePerMetre(f));
    out += "</td>";
    cell(out, "number");
    out += runtime::currencyToUtf8(f.Q) + "</td>";
    cell(out, "number");
    appendFourFigures(out, core::dischargeCubicMetresPerSecond(f.Q));
    out += "</td>";
    if (femColumns) femCells(out, record);
    // The exit gradient the check judged: the numerical one where the check was done (*).
    const core::DesignCheckResult& gradient =
        record.review.designChecks[static_cast<std::size_t>(core::DesignCheck::ExitGradient)];
    cell(out, "number");
    appendGradient(out, gradient.numbers[0].value);
    if (gradient.numerical) out += "*";
    out += "</td>";
    cell(out, "warnings");
    const std::string names = warningNames(record.review);
    out += names.empty() ? "—" : names;
    out += "</td>";
    out += governing ? "<td class=\"outcome\">控制工况</td></tr>\n" : "<td></td></tr>\n";
}

// The columns' widths fixed, so that the tables of the projects line up one under another.
void tableHead(std::string& out, bool femColumns) {
    const auto th = [&](int width, std::string_view cssClass, std::string_view title) {
        out += "<th";
        if (!cssClass.empty()) out += " class=\"" + std::string(cssClass) + "\"";
        out += " style=\"width: " + std::to_string(width) + "%\">";
        out += title;
        out += "</th>";
    };
    out += "<table class=\"summary\"><thead><tr>";
    th(5, "number", "序号");
    th((femColumns ? 14 : 18), "", "工况");
    th(6, "number", "<i>H</i><sub>1</sub> (m)");
    th(6, "number", "<i>H</i><sub>2</sub> (m)");
    th(9, "number", "<i>q</i> (10<sup>−8</sup> m<sup>2</sup>/s)");
    th(11, "number", "<i>Q</i> (10<sup>−8</sup> m<sup>3</sup>/s)");
    th(8, "number", "<i>Q</i> (m<sup>3</sup>/s)");
    if (femColumns) {
        th(9, "number", "<i>q</i><sub>FEM</sub> (10<sup>−8</sup> m<sup>2</sup>/s)");
        th(6, "number", "偏差 (%)");
    }
    th(6, "number", "<i>J</i>");
    th((femColumns ? 13 : 22), "", "警告");
    th(7, "", "");
    out += "</tr></thead><tbody>\n";
}

// What the project's cases show: the governing case and the discharge to take for the leakage
// estimate, the highest tailwater the drain was judged against, the cases that warn and those
// that failed.
// The governing case, its Q and the discharge the leakage estimate takes.
void governingCase(std::string& out, const ProjectGroups& groups, std::size_t number) {
    const CaseRecord governing = groups.record(number);
    out += "控制工况为 ";
    appendLabel(out, number, governing);
    out += "（序号 " + std::to_string(number) + "），公式的 <i>Q</i> = ";
    appendFourFigures(out, core::dischargeCubicMetresPerSecond(governing.result.fields.Q));
    out += " m<sup>3</sup>/s";
    const LeakageEstimate estimate = leakageEstimate(governing);
    if (governing.checkedWithFem && governing.fem.error == fem::FemError::None) {
        out += "，有限元的 <i>Q</i><sub>FEM</sub> = ";
        appendFourFigures(out, governing.fem.Q * 1e-8);
        out += " m<sup>3</sup>/s；渗漏量估算取较大的";
        out += estimate.numerical ? "有限元值 " : "公式值 ";
        appendFourFigures(out, estimate.cubicMetresPerSecond);
        out += " m<sup>3</sup>/s（";
        appendFourFigures(out, estimate.cubicMetresPerSecond * 86400);
        out += " m<sup>3</sup>/d）。";
        return;
    }
    out += "（";
    appendFourFigures(out, estimate.cubicMetresPerSecond * 86400);
    out += " m<sup>3</sup>/d），渗漏量估算取此值。";
}

void projectConclusion(std::string& out, const ProjectGroups& groups, const ProjectGroup& group) {
    out += "<div class=\"conclusion\"><p><b>计算结论</b>　";
    if (group.governing)
        governingCase(out, groups, *group.governing);
    else
        out += "本组没有可比较渗流量的工况。";
    if (group.highestTailwater) {
        out += "排水体顶按本工程各工况中最高的下游水位 <i>H</i><sub>2</sub> = ";
        appendLength(out, *group.highestTailwater);
        out += " m 校核。";
    }
    std::string warned, failed, drawdowns;
    for (std::size_t number : group.cases) {
        const CaseRecord record = groups.record(number);
        std::string label;
        appendLabel(label, number, record);
        if (!record.computed) {
            (failed += failed.empty() ? "" : "、") += label;
            continue;
        }
        if (record.result.options.levelCase == core::LevelCase::RapidDrawdown)
            (drawdowns += drawdowns.empty() ? "" : "、") += label;
        const std::string names = warningNames(record.review);
        if (!names.empty()) (warned += warned.empty() ? "" : "；") += label + "：" + names;
    }
    if (!drawdowns.empty()) out += drawdowns + "为库水位骤降，本法（稳定渗流）不计算，不参与控制工况的比较。";
    out += warned.empty() ? "各工况的校核均无警告。" : "有警告的工况（措施见各页计算结论）——" + warned + "。";
    if (!failed.empty()) out += "计算出错的工况：" + failed + "。";
    out += "</p></div>\n";
}

}  // namespace

void appendSummaryPage(std::string& out, const ProjectGroups& groups, std::size_t caseCount, std::string_view date) {
    const std::vector<ProjectGroup>& all = groups.groups();
    std::string project;
    if (all.size() == 1)
        appendProject(project, all.front().project);
    else
        project = "共 " + std::to_string(all.size()) + " 组，见下表";
    out += "<section class=\"page summary\">\n<header class=\"running-head\"><span>堆石棱体排水土石坝渗流计算书</span>";
    out += "<span>工况汇总</span></header>\n<h1 class=\"summary-title\">工况汇总</h1>\n";
    appendTitleBlock(out, project, "共 " + std::to_string(caseCount) + " 个工况", date);
    const bool femChecked = groups.anyFemCheck();
    bool measured = false;
    for (const ProjectGroup& group : all)
        for (std::size_t number : group.cases) measured = measured || hasMeasurements(groups.record(number));
    for (const ProjectGroup& group : all) {
        if (all.size() > 1) {
            out += "<h2 class=\"project\">";
            if (group.project.text.empty())
                out += "未注明工程的工况";
            else
                appendProject(out, group.project);
            out += "（" + std::to_string(group.cases.size()) + " 个工况）</h2>\n";
        }
        tableHead(out, femChecked);
        for (std::size_t number : group.cases)
            row(out, number, groups.record(number), group.governing == number, femChecked);
        out += "</tbody></table>\n";
        measurementsTable(out, groups, group);
        projectConclusion(out, groups, group);
    }
    out +=
        "<p class=\"case-note\">控制工况：同一工程中渗流量 <i>Q</i> 最大的工况，不在不同工程之间比较。"
        "<i>J</i>：出口比降校核所用的比降，有限元校核完成的工况取有限元解出逸处的最大比降（标 *），其余为公式的 "
        "<i>J</i>。";
    if (femChecked) out += "偏差：(<i>Q</i> − <i>Q</i><sub>FEM</sub>) ÷ <i>Q</i><sub>FEM</sub>。";
    out += "警告：校核中结论为“警告”的各条（未校核的不计）。";
    // With the finite-element check a computed case takes two pages, and the numbers part.
    out += femChecked ? "各工况的计算见以后各页，第 1 页起按工况顺序编页；算出的工况，其有限元校核另占紧随的一页。"
                      : "各工况的计算见以后各页，第 1 页起按工况编号。";
    if (measured)
        out +=
            "测压管水位最大差：各测点实测水位减计算浸润线之差中绝对值最大者，坝体以外的读数不计；"
            "<i>k</i><sub>反算</sub>：由实测渗流量反算的渗透系数。详见各工况的“实测对比”。";
    out += "</p>\n</section>\n";
}

}  // namespace veltrane::sheet
