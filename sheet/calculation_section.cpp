#include "core/derived_quantities.h"
#include "core/seepage.h"
#include "runtime/currency.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/rounded_numbers.h"

namespace veltrane::sheet {
namespace {

// A derived value rounded for the body: lengths to the centimetre, discharges to four
// significant figures, Q in 10^-8 m³/s exactly as the window shows it.
void appendRounded(std::string& out, const core::DerivedQuantity& quantity, const core::DerivedValue& value) {
    if (const runtime::Currency* Q = std::get_if<runtime::Currency>(&value)) {
        out += runtime::currencyToUtf8(*Q);
        return;
    }
    const double number = std::get<double>(value);
    if (quantity.unit == "m")
        appendLength(out, number);
    else
        appendFourFigures(out, number);
}

// One row: name, symbol (as markup), formula, value (as markup), unit.
void row(std::string& out, std::string_view name, const std::string& symbol, std::string_view formula,
         const std::string& value, std::string_view unit) {
    out += "<tr><td>";
    appendFormula(out, name);
    out += "</td>";
    cell(out, "symbol");
    out += symbol + "</td>";
    cell(out, "formula");
    appendFormula(out, formula);
    out += "</td>";
    cell(out, "number");
    out += value + "</td>";
    cell(out, "unit");
    appendUnit(out, unit);
    out += "</td></tr>\n";
}

std::string symbol(std::string_view s) {
    std::string out;
    appendSymbol(out, s);
    return out;
}

// Where the line meets the drain's face, or why it meets none.
std::string intersection(const core::DrainFaceIntersection& face) {
    switch (face.error) {
    case core::GeometryError::None:
        break;
    case core::GeometryError::LineDoesNotFall:
        return "浸润线不下降，无交点";
    case core::GeometryError::NotFinite:
        return "超出范围";
    case core::GeometryError::NoShape:
        return "断面不成立，无交点";
    }
    return "<i>x</i> = " + textOf(appendLength, face.x) + "，<i>y</i> = " + textOf(appendLength, face.y);
}

void dischargeCells(std::string& out, const core::DischargeAtK& at) {
    cell(out, "number");
    appendNumber(out, at.k);
    out += "</td>";
    cell(out, "number");
    appendCentimetresPerSecond(out, at.k);
    out += "</td>";
    if (at.error != 0) {
        out += "<td class=\"number\" colspan=\"4\">计算出错（运行时错误 " + std::to_string(at.error) + "）</td>";
        return;
    }
    cell(out, "number");
    appendFourFigures(out, at.q);
    out += "</td>";
    cell(out, "number");
    out += runtime::currencyToUtf8(at.Q) + "</td>";
    cell(out, "number");
    appendFourFigures(out, core::dischargeCubicMetresPerSecond(at.Q));
    out += "</td>";
    cell(out, "number");
    appendFourFigures(out, core::dischargeCubicMetresPerDay(at.Q));
    out += "</td>";
}

// q and Q at both ends of the range of k (the computed k's stand in the rows above).
void permeabilityRange(std::string& out, const CaseRecord& record) {
    const core::DischargeRange& range = record.review.kRange;
    constexpr std::string_view kIndependence =
        "浸润线的位置与 <i>k</i> 无关，<i>k</i> 只按比例改变 <i>q</i> 与 <i>Q</i>。";
    if (!range.low && !range.high) {
        out += "<p class=\"case-note\">未给出 <i>k</i><sub>下限</sub>、<i>k</i><sub>上限</sub>，未计算渗流量的范围。";
        out += kIndependence;
        out += "</p>\n";
        return;
    }
    out +=
        "<table class=\"k-range\"><thead><tr><th>渗透系数</th><th class=\"number\"><i>k</i> (10<sup>−8</sup> m/s)</th>"
        "<th class=\"number\"><i>k</i> (cm/s)</th>"
        "<th class=\"number\"><i>q</i> (10<sup>−8</sup> m<sup>2</sup>/s)</th>"
        "<th class=\"number\"><i>Q</i> (10<sup>−8</sup> m<sup>3</sup>/s)</th>"
        "<th class=\"number\"><i>Q</i> (m<sup>3</sup>/s)</th><th class=\"number\"><i>Q</i> (m<sup>3</sup>/d)</th>"
        "</tr></thead><tbody>\n";
    const struct {
        std::string_view name;
        const std::optional<core::DischargeAtK>& at;
    } rows[] = {{"下限 <i>k</i><sub>下限</sub>", range.low}, {"上限 <i>k</i><sub>上限</sub>", range.high}};
    for (const auto& [name, at] : rows) {
        if (!at) continue;
        out += "<tr><td>";
        out += name;
        out += "</td>";
        dischargeCells(out, *at);
        out += "</tr>\n";
    }
    out += "</tbody></table>\n<p class=\"case-note\">";
    out += kIndependence;
    out += "</p>\n";
}

}  // namespace

void calculationSection(std::string& out, const CaseRecord& record) {
    const core::ComputedCase& computed = record.result;
    out +=
        "<table class=\"calculation\"><thead><tr><th>名称</th><th>符号</th><th>公式</th>"
        "<th class=\"number\">数值</th><th>单位</th></tr></thead><tbody>\n";
    for (std::size_t i = 0; i < core::kDerivedCount; ++i) {
        const core::DerivedQuantity& quantity = core::kDerivedQuantities[i];
        std::string value;
        appendRounded(value, quantity, computed.values[i]);
        row(out, quantity.name, quantity.symbol.empty() ? std::string() : symbol(quantity.symbol), quantity.formula,
            value, quantity.unit);
    }
    row(out, "浸润线与排水体上游坡面交点", "", "y(x) 与坡面 x = Le + m·(y − H2) 联立",
        intersection(record.review.drainFace), "m");
    row(out, "平均渗透比降", "<i>J̄</i>", "(H1 − H2) ÷ Le", textOf(appendGradient, record.review.meanGradient), "");
    row(out, "出口渗透比降", "<i>J</i>", "q ÷ (k·(H2 + a0))", textOf(appendGradient, record.review.exitGradient), "");
    out += "</tbody></table>\n";
    permeabilityRange(out, record);
}

}  // namespace veltrane::sheet
