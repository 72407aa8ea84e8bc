#include "sheet/summary_page.h"

#include <cmath>
#include <optional>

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

// What the head of the page needs from all cases: the governing one, and the project when
// every case names the same.
struct AllCases {
    std::optional<std::size_t> governing;  // counting from 1; none when no case computed
    std::string project;                   // markup
};

AllCases surveyed(std::string_view records) {
    AllCases all;
    RecordReader reader(records);
    CaseRecord record;
    std::optional<runtime::Currency> largest;
    std::optional<std::string_view> project;
    bool oneProject = true;
    for (std::size_t number = 1; reader.next(record); ++number) {
        const runtime::Currency Q = record.result.fields.Q;
        if (record.computed && (!largest || Q.tenThousandths > largest->tenThousandths)) {
            largest = Q;
            all.governing = number;
        }
        if (project && *project != record.project.text) oneProject = false;
        project = record.project.text;
    }
    if (project && oneProject)
        appendText(all.project, *project);
    else if (project)
        all.project = "各工况不同，见各页";
    return all;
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

// The largest difference of a piezometer's level from the lines and k back-calculated, for a
// case with measurements; empty cells for others.
void measuredCells(std::string& out, const CaseRecord& record) {
    if (!hasMeasurements(record)) {
        out += "<td></td><td></td>";
        return;
    }
    const LargestDifference largest = largestDifference(record);
    const auto signedLength = [&](double difference) {
        out += difference > 0 ? "+" : difference < 0 ? "−" : "";
        appendLength(out, std::fabs(difference));
    };
    cell(out, "number");
    if (largest.formula) {
        out += "公式 ";
        signedLength(*largest.formula);
    }
    if (largest.fem) {
        out += largest.formula ? "<br>有限元 " : "有限元 ";
        signedLength(*largest.fem);
    }
    out += "</td>";
    const BackCalculation back = backCalculation(record);
    cell(out, "number");
    if (back.formula) appendFourFigures(out, *back.formula);
    if (back.fem) {
        out += "<br>有限元 ";
        appendFourFigures(out, *back.fem);
    }
    out += "</td>";
}

void row(std::string& out, std::size_t number, const CaseRecord& record, bool governing, bool measured) {
    out += governing ? "<tr class=\"governing\">" : "<tr>";
    cell(out, "number");
    out += std::to_string(number) + "</td>";
    cell(out, "name");
    if (record.label.text.empty())
        out += "工况 " + std::to_string(number);
    else
        appendShown(out, record.label);
    out += "</td>";
    if (!record.computed) {
        typedCell(out, record.typed[0]);
        typedCell(out, record.typed[1]);
        out += "<td class=\"failed\" colspan=\"4\">计算出错：";
        appendShown(out, record.error);
        out += measured ? "</td><td></td><td></td><td></td></tr>\n" : "</td><td></td></tr>\n";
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
    cell(out, "number");
    out += std::to_string(warningCount(record.review)) + "</td>";
    if (measured) measuredCells(out, record);
    out += governing ? "<td class=\"outcome\">控制工况</td></tr>\n" : "<td></td></tr>\n";
}

}  // namespace

void appendSummaryPage(std::string& out, std::string_view records, std::size_t caseCount, std::string_view date) {
    const AllCases all = surveyed(records);
    bool measured = false;
    CaseRecord record;
    for (RecordReader survey(records); survey.next(record);) measured = measured || hasMeasurements(record);
    out += "<section class=\"page summary\">\n<header class=\"running-head\"><span>堆石棱体排水土石坝渗流计算书</span>";
    out += "<span>工况汇总</span></header>\n<h1 class=\"summary-title\">工况汇总</h1>\n";
    appendTitleBlock(out, all.project, "共 " + std::to_string(caseCount) + " 个工况", date);
    out +=
        "<table class=\"summary\"><thead><tr><th class=\"number\">序号</th><th>工况</th>"
        "<th class=\"number\"><i>H</i><sub>1</sub> (m)</th><th class=\"number\"><i>H</i><sub>2</sub> (m)</th>"
        "<th class=\"number\"><i>q</i> (10<sup>−8</sup> m<sup>2</sup>/s)</th>"
        "<th class=\"number\"><i>Q</i> (10<sup>−8</sup> m<sup>3</sup>/s)</th>"
        "<th class=\"number\"><i>Q</i> (m<sup>3</sup>/s)</th><th class=\"number\">警告</th>";
    if (measured)
        out +=
            "<th class=\"number\">测压管水位最大差 (m)</th>"
            "<th class=\"number\"><i>k</i><sub>反算</sub> (10<sup>−8</sup> m/s)</th>";
    out += "<th></th></tr></thead><tbody>\n";
    RecordReader reader(records);
    bool femChecked = false;
    for (std::size_t number = 1; reader.next(record); ++number) {
        row(out, number, record, all.governing == number, measured);
        femChecked = femChecked || (record.computed && record.checkedWithFem);
    }
    out +=
        "</tbody></table>\n<p class=\"case-note\">控制工况：渗流量 <i>Q</i> 最大的工况。警告：该工况校核中结论为"
        "“警告”的条数（未校核的不计）。";
    // With the finite-element check a computed case takes two pages, and the numbers part.
    out += femChecked ? "各工况的计算见以后各页，第 1 页起按工况顺序编页；算出的工况，其有限元校核另占紧随的一页。"
                      : "各工况的计算见以后各页，第 1 页起按工况编号。";
    if (measured)
        out +=
            "测压管水位最大差：各测点实测水位减计算浸润线（公式；有限元）之差中绝对值最大者，坝体以外的读数不计；"
            "<i>k</i><sub>反算</sub>：由实测渗流量反算的渗透系数。详见各工况的“实测对比”。";
    out += "</p>\n</section>\n";
}

}  // namespace veltrane::sheet
