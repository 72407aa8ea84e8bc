#include <cmath>
#include <string>
#include <vector>

#include "fem/fem_check.h"
#include "runtime/rounded_text.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/rounded_numbers.h"
#include "sheet/section_drawing.h"
#include "sheet/svg_canvas.h"

namespace veltrane::sheet {
namespace {

using Anchor = SvgCanvas::Anchor;

constexpr std::string_view kMethod =
    "<p class=\"fem-method\">方法：固定网格有限元法。线性三角形单元的固定网格覆盖库水位以下的坝体；"
    "渗透系数按所得压力取值，压力不为负处为饱和渗透系数 <i>k</i>，浸润线以上的坝体只保留很小的残余渗透系数，"
    "浸润线即压力为零之处。下游边界在下游水位以上处处可为逸出面（排水体上游坡面与下游坝坡）："
    "水流出之处水头等于高程，水要流入之处放开（主动集法）。排水棱体视为完全透水"
    "（其上游坡面在下游水位以下水头为 <i>H</i><sub>2</sub>），上游坡面在库水位以下水头为 "
    "<i>H</i><sub>1</sub>，地基不透水。在默认网格与加粗一倍的网格上各解一次，两者之差作为离散误差的估计。</p>\n";

constexpr std::string_view kCheckOnly =
    "<p class=\"case-note\">渗流量以公式算出的 <i>Q</i> 为计算结果；有限元数值解只作校核，"
    "偏差说明公式这一简化方法与数值解相差多少。</p>\n";

// One row: name, symbol (markup), the value rounded for reading (markup), every digit, unit (markup).
void row(std::string& out, std::string_view name, std::string_view symbol, const std::string& rounded, double value,
         std::string_view unit) {
    out += "<tr><td>";
    out += name;
    out += "</td>";
    cell(out, "symbol");
    out += symbol;
    out += "</td>";
    cell(out, "number");
    out += rounded + "</td>";
    numberCell(out, value);
    cell(out, "unit");
    out += unit;
    out += "</td></tr>\n";
}

// A text row: name and what it says, in the value's cell.
void textRow(std::string& out, std::string_view name, std::string_view text) {
    out += "<tr><td>";
    out += name;
    out += "</td><td class=\"symbol\"></td><td class=\"number\" colspan=\"2\">";
    appendText(out, text);
    out += "</td><td class=\"unit\"></td></tr>\n";
}

// The check's numbers carry no more decimals than their estimated error supports, nor more
// than an engineer writes them with: lengths to the centimetre, the deviation to 0.01 %.
constexpr int kMostLengthDecimals = 2;
constexpr int kMostDeviationDecimals = 2;

std::string supportedBy(double value, double error, int most) {
    std::string text;
    appendSupportedBy(text, value, error, most);
    return text;
}

// The decimals that give a discharge four significant figures ("573.6", "0.01230").
int fourFigureDecimals(double value) {
    int decimals = 3;
    double scaled = std::fabs(value);
    for (; scaled >= 10 && decimals > 0; scaled /= 10) --decimals;
    for (; scaled > 0 && scaled < 1 && decimals < 20; scaled *= 10) ++decimals;
    return decimals;
}

// A discharge with its estimated error: "573.6 ± 0.4", to what the error supports and at most
// four figures; without the ± where no error was found.
std::string withError(double value, double error) {
    std::string text = supportedBy(value, error, fourFigureDecimals(value));
    if (error > 0) text += " ± " + runtime::significantFiguresText(error, 1);
    return text;
}

std::string plain(std::string_view text) {
    std::string markup;
    appendText(markup, text);
    return markup;
}

template <int Capacity>
std::vector<PaperPoint> onPaper(const fem::NetLine<Capacity>& line, const ToPaper& toPaper) {
    std::vector<PaperPoint> points;
    for (int i = 0; i < line.count; ++i) {
        const fem::NetPoint& p = line.points[static_cast<std::size_t>(i)];
        points.push_back(toPaper({p.x, p.y}));
    }
    return points;
}

// The flow net over the section: equipotentials, stream lines, the numerical free surface and
// its exit point; the legend where the section's own would stand.
void flowNet(SvgCanvas& svg, const fem::FemCheck& fem, const ToPaper& toPaper, PaperPoint legendAt) {
    for (const auto& line : fem.net.equipotentials)
        if (line.count > 1) svg.polyline(onPaper(line, toPaper), "equipotential");
    for (const auto& line : fem.net.streamLines)
        if (line.count > 1) svg.polyline(onPaper(line, toPaper), "stream-line");
    svg.polyline(onPaper(fem.net.freeSurface, toPaper), "fem-surface");
    const PaperPoint exit = toPaper(fem.exitPoint);
    svg.circle(exit, 0.8, "fem-exit");
    // Named by its face up and to the right, in the air above the downstream slope, clear of
    // the formula's line and the drain's marks around the exit.
    const PaperPoint label{exit.x + 3.5, exit.y - 6.5};
    svg.line(exit, {label.x - 0.3, label.y + 0.6}, "fem-exit-leader");
    svg.text(label, plain("出逸点（" + std::string(fem::exitFaceText(fem.exitFace)) + "）"), Anchor::Start, "note");

    const double x = legendAt.x, y = legendAt.y;
    svg.line({x, y - 2.6}, {x + 7, y - 2.6}, "seepage");
    svg.text({x + 9, y - 1.8}, plain("浸润线（公式）"), Anchor::Start, "note");
    svg.line({x + 29, y - 2.6}, {x + 36, y - 2.6}, "fem-surface");
    svg.text({x + 38, y - 1.8}, plain("浸润线（有限元）"), Anchor::Start, "note");
    svg.circle({x + 62, y - 2.6}, 0.8, "fem-exit");
    svg.text({x + 64, y - 1.8}, plain("出逸点（有限元）"), Anchor::Start, "note");
    svg.line({x, y + 1.6}, {x + 7, y + 1.6}, "equipotential");
    svg.text({x + 9, y + 2.4}, plain("等势线"), Anchor::Start, "note");
    svg.line({x + 29, y + 1.6}, {x + 36, y + 1.6}, "stream-line");
    svg.text({x + 38, y + 2.4}, plain("流线"), Anchor::Start, "note");
}

}  // namespace

void femSection(std::string& out, const CaseRecord& record) {
    const fem::FemCheck& fem = record.fem;
    if (fem.error != fem::FemError::None) {
        out += "<p class=\"no-drawing\">";
        appendText(out, fem::femErrorText(fem.error));
        out += "。</p>\n";
        return;
    }
    const core::Form1Fields& f = record.result.fields;
    const double relativeError = fem.q != 0 ? std::fabs(fem.qError / fem.q) : 0.0;  // of q, and so of Q
    // Along its face the exit point moves by the face's slope ratio for each metre of height.
    const double faceRatio = fem.exitFace == fem::ExitFace::Slope ? f.m2.toDouble() : f.m.toDouble();
    const double xError = fem.exitError * std::fabs(faceRatio);

    out += kMethod;
    out +=
        "<table class=\"calculation fem\"><thead><tr><th>名称</th><th>符号</th><th class=\"number\">数值</th>"
        "<th class=\"number\">全精度</th><th>单位</th></tr></thead><tbody>\n";
    row(out, "单宽渗流量（有限元，经上游坡面流入）", "<i>q</i><sub>FEM</sub>", withError(fem.q, fem.qError), fem.q,
        "10<sup>−8</sup> m<sup>2</sup>/s");
    row(out, "单宽流出量（经排水体坡面与逸出面）", "", textOf(appendFourFigures, fem.outflow), fem.outflow,
        "10<sup>−8</sup> m<sup>2</sup>/s");
    row(out, "坝段渗流量（有限元）", "<i>Q</i><sub>FEM</sub> = <i>L</i>·<i>q</i><sub>FEM</sub>",
        withError(fem.Q, std::fabs(fem.Q) * relativeError), fem.Q, "10<sup>−8</sup> m<sup>3</sup>/s");
    row(out, "公式的偏差", "(<i>Q</i> − <i>Q</i><sub>FEM</sub>) ÷ <i>Q</i><sub>FEM</sub>",
        supportedBy(fem.deviation, relativeError * 100, kMostDeviationDecimals), fem.deviation, "%");
    row(out, "出逸点高度（距地基）", "", supportedBy(fem.exitPoint.y, fem.exitError, kMostLengthDecimals),
        fem.exitPoint.y, "m");
    textRow(out, "出逸点所在坡面", fem::exitFaceText(fem.exitFace));
    row(out, "出逸点距上游坝踵", "", supportedBy(fem.exitPoint.x, xError, kMostLengthDecimals), fem.exitPoint.x, "m");
    row(out, "出逸处最大渗透比降（有限元）", "<i>J</i><sub>FEM</sub>", textOf(appendGradient, fem.exitGradient),
        fem.exitGradient, "");
    out += "</tbody></table>\n<p class=\"case-note\">";
    out += "最大比降在距上游坝踵 " + textOf(appendLength, fem.exitGradientAt.x) + " m、高 " +
           textOf(appendLength, fem.exitGradientAt.y) + " m 的单元（单元中心）。";
    out += "网格：" + std::to_string(fem.nodes) + " 个节点，" + std::to_string(fem.triangles) +
           " 个三角形单元，坡面处单元高约 " + runtime::significantFiguresText(fem.meshSize, 2) +
           " m；自加粗一倍的网格之解起迭代 " + std::to_string(fem.iterations) +
           " 次收敛。加粗一倍的网格所得 <i>q</i> 与之相差 " + runtime::significantFiguresText(fem.qError, 2) + "（" +
           runtime::significantFiguresText(relativeError * 100, 2) + " %），出逸点高度的估计误差 " +
           runtime::significantFiguresText(fem.exitError, 2) +
           " m（两种网格所得之差，至少为逸出面上节点的间距）：数值按此估计的离散误差取位。</p>\n";
    out += kCheckOnly;
    if (!record.drawable) {
        out += "<p class=\"no-drawing\">断面无法按比例绘出（见断面图），流网图从略。</p>\n";
        return;
    }
    out += "<figure>";
    appendSectionDrawingUnder(
        out, record.result.fields, "有限元流网图",
        [&](SvgCanvas& svg, const ToPaper& toPaper, PaperPoint legendAt) { flowNet(svg, fem, toPaper, legendAt); });
    out += "</figure>\n";
}

}  // namespace veltrane::sheet
