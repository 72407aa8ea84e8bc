#include <cmath>
#include <string>
#include <vector>

#include "core/elevations.h"
#include "runtime/rounded_text.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/observed_comparison.h"
#include "sheet/rounded_numbers.h"
#include "sheet/section_drawing.h"
#include "sheet/svg_canvas.h"

namespace veltrane::sheet {
namespace {

using Anchor = SvgCanvas::Anchor;

constexpr std::string_view kWhatARatioMeans =
    "<p class=\"case-note\">反算的 <i>k</i> 与所取 <i>k</i> 之比远离 1，说明实测渗流量与按所取 <i>k</i> "
    "算出的不符。可能的原因有：坝体填土的实际渗透系数与所取值不同；量水堰所量的水含坝基渗流或两岸绕坝渗流，"
    "而本计算只算坝体（比值偏大）；排水棱体淤堵（比值偏小，测压管水位往往偏高）或损坏；"
    "库水位变化后渗流尚未稳定。仅凭渗流量分不出这些原因，须结合测压管水位、渗流量随库水位的变化和现场检查判断。</p>\n";

// A difference with its sign, to the centimetre: "+0.52", "−0.31".
std::string signedLength(double difference) {
    std::string text = difference > 0 ? "+" : difference < 0 ? "−" : "";
    appendLength(text, std::fabs(difference));
    return text;
}

// A permeability in cm/s as an engineer writes it: "1.006×10<sup>−6</sup>".
std::string centimetresPerSecond(double kIn1e8MetresPerSecond) {
    const double value = kIn1e8MetresPerSecond * 1e-6;
    if (!(value > 0) || !std::isfinite(value)) return textOf(appendFourFigures, value);
    int exponent = static_cast<int>(std::floor(std::log10(value)));
    double mantissa = value / std::pow(10.0, exponent);
    std::string digits = runtime::significantFiguresText(mantissa, 4);
    if (digits.starts_with("10")) {  // 9.9996 rounds up to the next power
        ++exponent;
        digits = runtime::significantFiguresText(mantissa / 10, 4);
    }
    std::string text = digits + "×10<sup>";
    if (exponent < 0) text += "−";
    return text + std::to_string(std::abs(exponent)) + "</sup>";
}

void backCalculationPart(std::string& out, const CaseRecord& record) {
    const core::ComputedCase& c = record.result;
    const double measured = *c.options.measuredDischarge;
    const double k = c.fields.k.toDouble();
    const BackCalculation back = backCalculation(record);
    out += "<h3>实测渗流量与反算渗透系数</h3>\n<p>量水堰实测全坝渗流量 <i>Q</i><sub>实测</sub> = ";
    appendFourFigures(out, measured);
    out += " L/s；公式算得 <i>Q</i> = ";
    appendFourFigures(out, core::dischargeLitresPerSecond(c.fields.Q));
    out += " L/s";
    if (back.fem) {
        out += "，有限元 <i>Q</i><sub>FEM</sub> = ";
        appendFourFigures(out, core::litresPerSecondOf(record.fem.Q));
        out += " L/s";
    }
    out +=
        "。渗流量与 <i>k</i> 成正比，故 <i>k</i><sub>反算</sub> = <i>k</i> × <i>Q</i><sub>实测</sub> ÷ "
        "<i>Q</i>。</p>\n";
    if (!back.formula) {
        out += "<p class=\"no-drawing\">算出的 <i>Q</i> 不大于零，不能反算 <i>k</i>。</p>\n";
        return;
    }
    out +=
        "<table class=\"calculation\"><thead><tr><th>名称</th><th class=\"number\">10<sup>−8</sup> m/s</th>"
        "<th class=\"number\">cm/s</th><th class=\"number\">与所取 <i>k</i> 之比</th></tr></thead><tbody>\n";
    const auto row = [&](std::string_view name, double value) {
        out += "<tr><td>";
        out += name;
        out += "</td>";
        cell(out, "number");
        appendFourFigures(out, value);
        out += "</td>";
        cell(out, "number");
        out += centimetresPerSecond(value) + "</td>";
        cell(out, "number");
        out += runtime::significantFiguresText(value / k, 3) + "</td></tr>\n";
    };
    row("所取渗透系数 <i>k</i>", k);
    row("反算渗透系数（公式）", *back.formula);
    if (back.fem) row("反算渗透系数（有限元）", *back.fem);
    out += "</tbody></table>\n";
    const std::optional<double> low = c.options.kLow, high = c.options.kHigh;
    if (low && high) {
        const bool within = *back.formula >= *low && *back.formula <= *high;
        out += "<p>给定 <i>k</i> 的范围 ";
        appendFourFigures(out, *low);
        out += "～";
        appendFourFigures(out, *high);
        out += within ? " × 10<sup>−8</sup> m/s，反算值（公式）在此范围之内。</p>\n"
                      : " × 10<sup>−8</sup> m/s，反算值（公式）在此范围之外。</p>\n";
    }
    out += kWhatARatioMeans;
}

std::string placeNote(const ReadingAgainstLines& against) {
    switch (against.place) {
    case core::ReadingPlace::AboveSurface:
        return "高于坝面，不在坝体内";
    case core::ReadingPlace::BelowFoundation:
        return "低于坝基面，不在坝体内";
    case core::ReadingPlace::Drain:
        return "在排水棱体内";
    case core::ReadingPlace::Fill:
        break;
    }
    return {};
}

void numberOrDash(std::string& out, double value, std::string (*shown)(double)) {
    cell(out, "number");
    out += std::isnan(value) ? std::string("—") : shown(value);
    out += "</td>";
}

std::string length(double value) { return textOf(appendLength, value); }

void readingsTable(std::string& out, const CaseRecord& record, std::vector<std::string>& aboveFem) {
    const std::optional<double> base = record.result.options.foundationElevation;
    const bool femShown = record.checkedWithFem && record.fem.error == fem::FemError::None;
    out +=
        "<h3>测压管水位与浸润线</h3>\n<table class=\"calculation observed\"><thead><tr><th>测点</th>"
        "<th class=\"number\"><i>x</i> (m)</th><th class=\"number\">实测水位高 (m)</th>";
    if (base) out += "<th class=\"number\">实测水位 (m)</th>";
    out += "<th class=\"number\">公式 <i>y</i>(<i>x</i>) (m)</th><th class=\"number\">实测−公式 (m)</th>";
    if (femShown)
        out +=
            "<th class=\"number\">有限元 (m)</th><th class=\"number\">实测−有限元 (m)</th>"
            "<th class=\"number\">有限元精度 (m)</th>";
    out += "<th>说明</th></tr></thead><tbody>\n";
    for (const RecordedReading& reading : record.readings) {
        const ReadingAgainstLines against = againstLines(record, reading);
        out += "<tr><td>";
        appendShown(out, reading.name);
        out += "</td>";
        numberOrDash(out, reading.x, length);
        numberOrDash(out, reading.height, length);
        if (base) {
            cell(out, "number");
            appendElevation(out, core::elevationOf(*base, reading.height));
            out += "</td>";
        }
        numberOrDash(out, against.formula, length);
        numberOrDash(out, reading.height - against.formula, signedLength);
        std::vector<std::string> notes;
        if (const std::string place = placeNote(against); !place.empty()) notes.push_back(place);
        if (against.underReservoir) notes.push_back("在库水位与上游坡面交点上游，计算水位取库水位");
        if (std::isnan(against.formula)) notes.push_back("公式浸润线已在排水体坡面终止");
        if (femShown) {
            const fem::SurfaceLevel& level = *against.fem;
            numberOrDash(out, level.height, length);
            numberOrDash(out, reading.height - level.height, signedLength);
            numberOrDash(out, level.accuracy, [](double a) { return "±" + textOf(appendLength, a); });
            if (std::isnan(level.height)) notes.push_back("在有限元出逸点下游");
            if (against.aboveFemBeyondAccuracy) {
                notes.push_back("高于有限元浸润线，超出其精度");
                std::string name;
                appendShown(name, reading.name);
                aboveFem.push_back(name);
            }
        }
        out += "<td class=\"note\">";
        for (std::size_t i = 0; i < notes.size(); ++i) out += (i ? "；" : "") + notes[i];
        out += "</td></tr>\n";
    }
    out +=
        "</tbody></table>\n<p "
        "class=\"case-note\">水位高自坝基面算起；差值为实测减计算，正值表示实测水位高于计算浸润线。";
    if (femShown) out += "有限元浸润线的精度取默认网格与加粗一倍的网格所得之差，至少为半个单元高。";
    if (!femShown)
        out += record.checkedWithFem ? "有限元校核未做，只与公式浸润线比较。"
                                     : "未做有限元校核（批量计算加 --fem），只与公式浸润线比较。";
    out += "</p>\n";
}

// The drawing: the section with both lines, and each reading a ▽ at its level with its name.
void readingsDrawing(std::string& out, const CaseRecord& record) {
    const bool femShown = record.checkedWithFem && record.fem.error == fem::FemError::None;
    out += "<figure>";
    appendSectionDrawingUnder(
        out, record.result.fields, "测压管实测水位", [&](SvgCanvas& svg, const ToPaper& toPaper, PaperPoint legendAt) {
            if (femShown) {
                std::vector<PaperPoint> surface;
                const fem::NetLine<32>& line = record.fem.net.freeSurface;
                for (int i = 0; i < line.count; ++i)
                    surface.push_back(toPaper(
                        {line.points[static_cast<std::size_t>(i)].x, line.points[static_cast<std::size_t>(i)].y}));
                svg.polyline(surface, "fem-surface");
            }
            for (const RecordedReading& reading : record.readings) {
                const PaperPoint at = toPaper({reading.x, reading.height});
                svg.line({at.x - 1.6, at.y}, {at.x + 1.6, at.y}, "observed-level");
                svg.polygon({{at.x - 1.0, at.y - 1.7}, {at.x + 1.0, at.y - 1.7}, at}, "observed");
                std::string name;
                appendShown(name, reading.name);
                // To the right of the mark, where the section's own notes do not stand.
                svg.text({at.x + 1.5, at.y - 0.5}, name, Anchor::Start, "observed-name");
            }
            const double x = legendAt.x, y = legendAt.y;
            svg.line({x, y - 2.6}, {x + 7, y - 2.6}, "seepage");
            svg.text({x + 9, y - 1.8}, "浸润线（公式）", Anchor::Start, "note");
            double next = x + 29;
            if (femShown) {
                svg.line({next, y - 2.6}, {next + 7, y - 2.6}, "fem-surface");
                svg.text({next + 9, y - 1.8}, "浸润线（有限元）", Anchor::Start, "note");
                next += 33;
            }
            svg.polygon({{next + 2.5, y - 3.5}, {next + 4.5, y - 3.5}, {next + 3.5, y - 1.8}}, "observed");
            svg.text({next + 7, y - 1.8}, "测压管实测水位", Anchor::Start, "note");
        });
    out += "</figure>\n";
}

}  // namespace

void observedSection(std::string& out, const CaseRecord& record) {
    if (record.result.options.measuredDischarge) backCalculationPart(out, record);
    if (record.readings.empty()) return;
    std::vector<std::string> aboveFem;
    readingsTable(out, record, aboveFem);
    if (!aboveFem.empty()) {
        out += "<p class=\"case-note\"><b>";
        for (std::size_t i = 0; i < aboveFem.size(); ++i) out += (i ? "、" : "") + aboveFem[i];
        out +=
            " 的实测水位高于有限元浸润线，超出数值解的精度</b>：该处坝体内的浸润线比均质坝、排水通畅的计算高，"
            "可能是排水棱体淤堵、局部填土渗透性较小或读数滞后于库水位变化；宜复核读数，并与渗流量一并分析。</p>\n";
    }
    if (record.drawable) readingsDrawing(out, record);
}

}  // namespace veltrane::sheet
