#include "sheet/calculation_sheet.h"

#include "core/plausibility_checks.h"
#include "core/quantities.h"
#include "core/seepage.h"
#include "runtime/currency.h"
#include "sheet/html_text.h"
#include "sheet/section_drawing.h"
#include "sheet/style_sheet.h"

namespace veltrane::sheet {
namespace {

using core::Form1Fields;

constexpr std::string_view kDocumentTitle = "堆石棱体排水土石坝渗流计算书";

template <runtime::Variant Form1Fields::*field>
double valueOf(const Form1Fields& f) {
    return (f.*field).toDouble();
}

// A value a check compares, by what the sheet calls it.
struct CheckedValue {
    std::string_view name;  // a formula: "H2", "H2 + a0"
    double (*value)(const Form1Fields&);
};

// One line of the check table: what is checked, the condition that passes, the values it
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
    {"下游水位低于排水体顶", "H2 < h", {kH2, kDrainHeight}, "下游水位淹没排水体顶"},
    {"浸润线在排水体内逸出",
     "H2 + a0 ≤ h",
     {CheckedValue{"H2 + a0", core::exitHeight}, kDrainHeight},
     "浸润线在排水体顶以上逸出，下游坝坡可能渗水"},
    {"水深与高度合理", "H1 ≥ 0，H2 ≥ 0，Hd > 0，h > 0", {kH1, kH2, kHd, kDrainHeight}, "水深为负或高度不为正"},
    {"渗径为正", "Lb > 0", {CheckedValue{"Lb", valueOf<&Form1Fields::Lb>}}, "渗径不为正"},
    {"坡度与尺寸合理",
     "m1、m2、m、k、L > 0，b ≥ 0",
     {CheckedValue{"m1", valueOf<&Form1Fields::m1>}, CheckedValue{"m2", valueOf<&Form1Fields::m2>},
      CheckedValue{"m", valueOf<&Form1Fields::m>}, CheckedValue{"k", valueOf<&Form1Fields::k>},
      CheckedValue{"L", valueOf<&Form1Fields::L>}, CheckedValue{"b", valueOf<&Form1Fields::b>}},
     "坡度、渗透系数或坝长不为正，或坝顶宽为负"},
}};

// One line of the calculation: its value as the sheet shows it.
struct CalculationRow {
    std::string_view name;
    std::string_view symbol;
    std::string_view formula;
    std::string_view unit;
    void (*appendValue)(std::string&, const Form1Fields&);
};

template <double (*value)(const Form1Fields&)>
void appendValueOf(std::string& out, const Form1Fields& f) {
    appendNumber(out, value(f));
}

double dischargePerSecond(const Form1Fields& f) { return core::dischargeCubicMetresPerSecond(f.Q); }
double dischargePerDay(const Form1Fields& f) { return core::dischargeCubicMetresPerDay(f.Q); }
// Q itself as the window shows it.
void appendDischarge(std::string& out, const Form1Fields& f) { out += runtime::currencyToUtf8(f.Q); }

constexpr std::array<CalculationRow, 9> kCalculationRows{{
    {"渗径水平长度", "Lb", "((m1·(Hd − H1) + b) + m2·(Hd − h)) − m·(h − H2)", "m",
     appendValueOf<valueOf<&Form1Fields::Lb>>},
    {"上游楔形体等效长度", "dL", "m1·H1 ÷ (1 + 2·m1)", "m", appendValueOf<valueOf<&Form1Fields::dL>>},
    {"等效渗径长度", "Le", "Lb + dL", "m", appendValueOf<valueOf<&Form1Fields::Le>>},
    {"逸出点高出下游水位", "a0", "√(Le² + (H1 − H2)²) − Le", "m", appendValueOf<valueOf<&Form1Fields::a0>>},
    {"逸出点高度", "", "H2 + a0", "m", appendValueOf<core::exitHeight>},
    {"单宽渗流量", "q", "k·(H1² − (H2 + a0)²) ÷ (2·Le)", "10^-8 m^2/s", appendValueOf<core::dischargePerMetre>},
    {"渗流量", "Q", "(L·k)·(H1² − (H2 + a0)²) ÷ (2·Le)，取四位小数", "10^-8 m^3/s", appendDischarge},
    {"渗流量", "Q", "Q × 10^-8", "m^3/s", appendValueOf<dischargePerSecond>},
    {"渗流量（每日）", "Q", "Q × 10^-8 × 86400", "m^3/d", appendValueOf<dischargePerDay>},
}};

void cell(std::string& out, std::string_view cssClass) {
    out += "<td class=\"";
    out += cssClass;
    out += "\">";
}

void numberCell(std::string& out, double value) {
    cell(out, "number");
    appendNumber(out, value);
    out += "</td>";
}

void inputsTable(std::string& out, const auto& valueCell) {
    out +=
        "<h2>一、输入数据</h2>\n<table class=\"inputs\"><thead><tr><th>符号</th><th>名称</th>"
        "<th class=\"number\">数值</th><th>单位</th></tr></thead><tbody>\n";
    for (std::size_t i = 0; i < core::kInputQuantities.size(); ++i) {
        const core::InputQuantity& quantity = core::kInputQuantities[i];
        out += "<tr>";
        cell(out, "symbol");
        appendSymbol(out, quantity.symbol);
        out += "</td>";
        cell(out, "name");
        appendText(out, quantity.name);
        out += "</td>";
        valueCell(i, quantity);
        cell(out, "unit");
        appendUnit(out, quantity.unit);
        out += "</td></tr>\n";
    }
    out += "</tbody></table>\n";
}

void seepageLineTable(std::string& out, const Form1Fields& f) {
    out +=
        "<h2>四、浸润线</h2>\n<table class=\"seepage\"><thead><tr><th>测点</th>"
        "<th class=\"number\"><i>x</i> (m)</th><th class=\"number\"><i>y</i> (m)</th></tr></thead><tbody>\n";
    const auto stations = core::seepageLineTable(f);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        out += "<tr><td class=\"name\">";
        if (i == 0)
            out += "上游坡面";
        else if (i + 1 == stations.size())
            out += "逸出点";
        else
            out += std::to_string(i);
        out += "</td>";
        numberCell(out, stations[i].x);
        numberCell(out, stations[i].y);
        out += "</tr>\n";
    }
    out += "</tbody></table>\n<p class=\"case-note\">";
    appendFormula(out, "y = √(H1² − (H1² − (H2 + a0)²)·x ÷ Le)");
    out += "，<i>x</i> 自虚拟起点（上游水面与坡面交点以上游 ";
    appendSymbol(out, "dL");
    out += " 处）向下游量起。</p>\n";
}

void calculationTable(std::string& out, const Form1Fields& f) {
    out +=
        "<h2>二、计算过程</h2>\n<table class=\"calculation\"><thead><tr><th>名称</th><th>符号</th><th>公式</th>"
        "<th class=\"number\">数值</th><th>单位</th></tr></thead><tbody>\n";
    for (const CalculationRow& row : kCalculationRows) {
        out += "<tr><td>";
        appendText(out, row.name);
        out += "</td>";
        cell(out, "symbol");
        if (!row.symbol.empty()) appendSymbol(out, row.symbol);
        out += "</td>";
        cell(out, "formula");
        appendFormula(out, row.formula);
        out += "</td>";
        cell(out, "number");
        row.appendValue(out, f);
        out += "</td>";
        cell(out, "unit");
        appendUnit(out, row.unit);
        out += "</td></tr>\n";
    }
    out += "</tbody></table>\n";
}

void checksTable(std::string& out, const Form1Fields& f) {
    out +=
        "<h2>三、合理性校核</h2>\n<table class=\"checks\"><thead><tr><th>校核</th><th>条件</th><th>数值</th>"
        "<th>结论</th></tr></thead><tbody>\n";
    for (const core::CheckResult& result : core::plausibilityChecks(f)) {
        const CheckDescription& check = kCheckDescriptions[static_cast<std::size_t>(result.check)];
        out += result.passed ? "<tr class=\"passed\"><td>" : "<tr class=\"warning\"><td>";
        appendText(out, check.title);
        if (!result.passed) {
            out += "<span class=\"consequence\">";
            appendText(out, check.warning);
            if (core::checkBlocksDrawing(result.check)) out += "，断面无法绘出";
            out += "</span>";
        }
        out += "</td><td class=\"symbol\">";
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
        out += "</td>";
        cell(out, "outcome");
        out += result.passed ? "通过" : "警告";
        out += "</td></tr>\n";
    }
    out += "</tbody></table>\n";
}

void drawingOrReason(std::string& out, const Form1Fields& f) {
    out += "<h2>五、断面图</h2>\n";
    if (sectionIsDrawable(f)) {
        out += "<figure>";
        appendSectionDrawing(out, f);
        out += "</figure>\n";
        return;
    }
    out += "<p class=\"no-drawing\">断面无法按比例绘出：";
    bool named = false;
    for (const core::CheckResult& result : core::plausibilityChecks(f)) {
        if (!core::checkBlocksDrawing(result.check) || result.passed) continue;
        if (named) out += "；";
        named = true;
        appendText(out, kCheckDescriptions[static_cast<std::size_t>(result.check)].warning);
    }
    if (!named) out += "断面的尺寸超出了数值范围";
    out += "。</p>\n";
}

}  // namespace

CalculationSheet::CalculationSheet(std::string& out, std::size_t caseCount, std::string_view programVersion)
    : out_(out), caseCount_(caseCount), programVersion_(programVersion) {
    out_ += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    out_ += kDocumentTitle;
    out_ += "</title>\n<meta name=\"generator\" content=\"Veltrane ";
    appendText(out_, programVersion_);
    out_ += "\">\n<style>\n";
    out_ += styleSheet();
    out_ += "</style>\n</head>\n<body>\n";
}

void CalculationSheet::openPage(std::string_view label, bool computed) {
    ++casesWritten_;
    const std::string number = std::to_string(casesWritten_);
    out_ += "<section class=\"page\">\n<header class=\"running-head\"><span>";
    out_ += kDocumentTitle;
    out_ += "</span><span>第 " + number + " 页，共 " + std::to_string(caseCount_) + " 页</span></header>\n<h1>";
    if (label.empty())
        out_ += "工况 " + number;
    else
        appendText(out_, label);
    out_ += "</h1>\n<p class=\"case-note\">工况 " + number + " · Veltrane ";
    appendText(out_, programVersion_);
    out_ += computed ? " · 计算完成" : " · <span class=\"failed\">计算出错</span>";
    out_ += "</p>\n";
}

void CalculationSheet::closePage() { out_ += "</section>\n"; }

void CalculationSheet::computedCase(std::string_view label, const Form1Fields& f) {
    openPage(label, true);
    out_ += "<div class=\"columns\"><div>\n";
    inputsTable(out_, [&](std::size_t, const core::InputQuantity& quantity) {
        numberCell(out_, (f.*quantity.field).toDouble());
    });
    out_ += "</div><div>\n";
    seepageLineTable(out_, f);
    out_ += "</div></div>\n";
    calculationTable(out_, f);
    checksTable(out_, f);
    drawingOrReason(out_, f);
    closePage();
}

void CalculationSheet::failedCase(std::string_view label, const std::array<std::string_view, 10>& typed,
                                  std::string_view error) {
    openPage(label, false);
    out_ += "<div class=\"columns\"><div>\n";
    inputsTable(out_, [&](std::size_t i, const core::InputQuantity&) {
        cell(out_, "number typed");
        appendText(out_, typed[i]);
        out_ += "</td>";
    });
    out_ += "</div><div>\n<h2>错误</h2>\n<div class=\"error-box\"><strong>";
    appendText(out_, error);
    out_ +=
        "</strong><br>本工况没有算出 <i>Q</i>，故无计算过程、校核、浸润线与断面图。输入数据按表中所填列出。</div>\n";
    out_ += "</div></div>\n";
    closePage();
}

void CalculationSheet::finish() { out_ += "</body>\n</html>\n"; }

std::string sheetOfOneCase(const core::Form1Fields& fields, std::string_view programVersion) {
    std::string html;
    CalculationSheet sheet(html, 1, programVersion);
    sheet.computedCase("", fields);
    sheet.finish();
    return html;
}

}  // namespace veltrane::sheet
