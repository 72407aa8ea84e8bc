#include <string>
#include <vector>

#include "fem/fem_check.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/rounded_numbers.h"
#include "sheet/section_drawing.h"
#include "sheet/svg_canvas.h"

namespace veltrane::sheet {
namespace {

using Anchor = SvgCanvas::Anchor;

constexpr std::string_view kMethod =
    "<p class=\"fem-method\">方法：试算浸润线法（网格随浸润线移动，每次求解后浸润线上各节点移到所得水头的高度），"
    "线性三角形单元；排水棱体视为完全透水（其上游坡面在下游水位以下水头为 <i>H</i><sub>2</sub>）；"
    "排水体坡面在下游水位以上与下游坝坡为逸出面，水头等于高程；地基不透水；浸润线上无水流穿过，水头等于高程。</p>\n";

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
    out += kMethod;
    out +=
        "<table class=\"calculation fem\"><thead><tr><th>名称</th><th>符号</th><th class=\"number\">数值</th>"
        "<th class=\"number\">全精度</th><th>单位</th></tr></thead><tbody>\n";
    row(out, "单宽渗流量（有限元，经上游坡面流入）", "<i>q</i><sub>FEM</sub>", textOf(appendFourFigures, fem.q), fem.q,
        "10<sup>−8</sup> m<sup>2</sup>/s");
    row(out, "单宽流出量（经排水体坡面与逸出面）", "", textOf(appendFourFigures, fem.outflow), fem.outflow,
        "10<sup>−8</sup> m<sup>2</sup>/s");
    row(out, "坝段渗流量（有限元）", "<i>Q</i><sub>FEM</sub> = <i>L</i>·<i>q</i><sub>FEM</sub>",
        textOf(appendFourFigures, fem.Q), fem.Q, "10<sup>−8</sup> m<sup>3</sup>/s");
    row(out, "公式的偏差", "(<i>Q</i> − <i>Q</i><sub>FEM</sub>) ÷ <i>Q</i><sub>FEM</sub>",
        textOf(appendFourFigures, fem.deviation), fem.deviation, "%");
    row(out, "出逸点高度", "", textOf(appendLength, fem.exitPoint.y), fem.exitPoint.y, "m");
    row(out, "出逸点距上游坝踵", "", textOf(appendLength, fem.exitPoint.x), fem.exitPoint.x, "m");
    out += "</tbody></table>\n<p class=\"case-note\">网格：" + std::to_string(fem.nodes) + " 个节点，" +
           std::to_string(fem.triangles) + " 个三角形单元；迭代 " + std::to_string(fem.iterations) + " 次收敛。</p>\n";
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
