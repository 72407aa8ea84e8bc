#include "sheet/section_drawing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/dam_section.h"
#include "core/seepage.h"
#include "sheet/html_text.h"
#include "sheet/svg_canvas.h"

namespace veltrane::sheet {
namespace {

using core::SectionPoint;
using Anchor = SvgCanvas::Anchor;

// The frame, in millimetres of paper: the drawing's width on an A4 page, the room left and
// right of the dam for the water and the vertical dimensions, above it for b, below it for
// the chain dL + Lb, the scale bar and the legend.
constexpr double kWidth = 180;
constexpr double kSideRoom = 30;
constexpr double kTopRoom = 11;
constexpr double kBottomRoom = 24;
constexpr double kTallestDam = 44;
constexpr double kWaterBeyondDam = 28;

// The sketched part of the drain: top width as a share of its height, and outer slope.
constexpr double kSketchTopWidthPerHeight = 0.5;
constexpr double kSketchOuterSlope = 1.5;

// 1:N with N one of the drawing scales engineers use (1, 1.5, 2, 2.5, 3, 4, 5 or 6 times a
// power of ten): the smallest such N at least `least`.
double niceScale(double least) {
    double decade = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        for (const double step : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0})
            if (step * decade >= least) return step * decade;
        decade *= 10;
    }
}

// A length for the scale bar of about a fifth of the drawing: 1, 2 or 5 times a power of ten.
double niceBarLength(double metresPerMillimetre) {
    const double wanted = 30 * metresPerMillimetre;
    const double decade = std::pow(10.0, std::floor(std::log10(wanted)));
    for (const double step : {5.0, 2.0, 1.0})
        if (step * decade <= wanted) return step * decade;
    return decade;
}

// A dimension's figure: metres to the centimetre, as a drawing gives them; the tables on
// the sheet carry every digit.
std::string dimensionFigure(double metres) {
    char text[64];
    const double magnitude = std::fabs(metres);
    if (magnitude != 0 && (magnitude < 0.01 || magnitude >= 1e7))
        return std::string(text, std::to_chars(text, text + sizeof text, metres, std::chars_format::general, 3).ptr);
    std::string figure(text, std::to_chars(text, text + sizeof text, metres, std::chars_format::fixed, 2).ptr);
    while (figure.back() == '0') figure.pop_back();
    if (figure.back() == '.') figure.pop_back();
    return figure == "-0" ? "0" : figure;
}

std::string plain(std::string_view text) {
    std::string markup;
    appendText(markup, text);
    return markup;
}

// World metres (x downstream from the upstream toe, y up from the foundation) to paper.
struct Paper {
    double metresPerMillimetre;
    double originX;  // paper position of the upstream toe
    double originY;  // paper position of the foundation
    PaperPoint at(double x, double y) const {
        return {originX + x / metresPerMillimetre, originY - y / metresPerMillimetre};
    }
    PaperPoint at(SectionPoint p) const { return at(p.x, p.y); }
};

// About how long a dimension's text runs on paper: Latin letters and figures at the
// drawing's text size.
double textLength(std::string_view symbol, const std::string& figure) {
    return 1.35 * static_cast<double>(symbol.size() + 3 + figure.size());
}

// Arrowheads pointing at both ends, the line between them, and the figure along it; where
// the figure is longer than the line, beyond one end (above a vertical one, left of a
// horizontal one).
void dimension(SvgCanvas& svg, PaperPoint from, PaperPoint to, std::string_view symbol, double metres, bool vertical) {
    constexpr double kArrowLength = 1.6;
    constexpr double kArrowHalfWidth = 0.45;
    svg.line(from, to, "dim");
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (length > 2 * kArrowLength) {
        const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
        for (const auto& [tip, sign] : {std::pair{from, 1.0}, std::pair{to, -1.0}}) {
            const PaperPoint base{tip.x + sign * ux * kArrowLength, tip.y + sign * uy * kArrowLength};
            svg.polygon({tip,
                         {base.x - uy * kArrowHalfWidth, base.y + ux * kArrowHalfWidth},
                         {base.x + uy * kArrowHalfWidth, base.y - ux * kArrowHalfWidth}},
                        "arrow");
        }
    }
    const std::string figure = dimensionFigure(metres);
    const std::string label = SvgCanvas::label(symbol, " = " + figure);
    const bool fits = textLength(symbol, figure) + 1 < length;
    const PaperPoint middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    if (vertical && fits)
        svg.text({middle.x - 0.9, middle.y}, label, Anchor::Middle, "dim-text", -90);
    else if (vertical)
        svg.text({to.x + 0.9, std::min(from.y, to.y) - 1}, label, Anchor::Start, "dim-text", -90);
    else if (fits)
        svg.text({middle.x, middle.y - 0.9}, label, Anchor::Middle, "dim-text");
    else
        svg.text({std::min(from.x, to.x) - 1, middle.y + 0.9}, label, Anchor::End, "dim-text");
}

// The ▽ that marks a water level, standing on the surface at x.
void levelMark(SvgCanvas& svg, PaperPoint surface) {
    constexpr double kHalf = 1.3;
    svg.polygon({{surface.x - kHalf, surface.y - 2.2}, {surface.x + kHalf, surface.y - 2.2}, surface}, "level");
    svg.line({surface.x - 1.6, surface.y + 0.8}, {surface.x + 1.6, surface.y + 0.8}, "water-line");
    svg.line({surface.x - 0.9, surface.y + 1.5}, {surface.x + 0.9, surface.y + 1.5}, "water-line");
}

std::vector<PaperPoint> seepageLine(const Paper& paper, const core::Form1Fields& f, double from, double to,
                                    int pieces) {
    std::vector<PaperPoint> points;
    for (int i = 0; i <= pieces; ++i) {
        const double x = i == pieces ? to : from + (to - from) * i / pieces;
        const double y = i == pieces && to == f.Le.toDouble() ? core::heightAtLe(f) : core::seepageLineHeight(f, x);
        points.push_back(paper.at(core::sectionXOfSeepageLine(f, x), y));
    }
    return points;
}

}  // namespace

void appendSectionDrawing(std::string& out, const core::Form1Fields& f) {
    const core::DamSection s = core::damSection(f);
    const double H1 = f.H1.toDouble(), H2 = f.H2.toDouble(), Hd = f.Hd.toDouble(), h = f.h.toDouble();
    const double exit = core::heightAtLe(f);
    const double virtualX = core::sectionXOfSeepageLine(f, 0.0);
    const double exitX = core::sectionXOfSeepageLine(f, f.Le.toDouble());

    // The sketched drain: top from (xP, h) downstream, outer slope down to the foundation.
    const SectionPoint drainTopEnd{s.drainTop.x + kSketchTopWidthPerHeight * h, h};
    const SectionPoint drainOuterToe{drainTopEnd.x + kSketchOuterSlope * h, 0.0};

    const double left = std::min({0.0, virtualX, s.drainUpstreamToe.x, exitX});
    const double right = std::max({drainOuterToe.x, s.crestDownstream.x, exitX, s.tailwaterAtDrain.x});
    const double top = std::max({Hd, H1, H2, h, exit});
    const double least = std::max((right - left) / (kWidth - 2 * kSideRoom), top / kTallestDam);
    const double ratio = niceScale(least * 1000);  // 1:ratio, paper millimetres to real ones
    const double perMm = ratio / 1000;
    const double height = kTopRoom + top / perMm + kBottomRoom;
    const Paper paper{perMm, kWidth / 2 - (left + right) / 2 / perMm, kTopRoom + top / perMm};

    SvgCanvas svg(out, kWidth, height, "坝体断面图");

    const PaperPoint toe = paper.at(0, 0);
    const double waterLeft = paper.at(left, 0).x - kWaterBeyondDam;
    const double waterRight = paper.at(right, 0).x + kWaterBeyondDam;

    // Reservoir and tailwater, under everything else.
    const PaperPoint reservoirEdge = paper.at(s.reservoirAtFace);
    svg.polygon({{waterLeft, toe.y}, {waterLeft, reservoirEdge.y}, reservoirEdge, toe}, "water");
    const double tailwaterInDrain = std::min(H2, h);
    const PaperPoint tailwaterAtOuterFace =
        paper.at(drainTopEnd.x + kSketchOuterSlope * (h - tailwaterInDrain), tailwaterInDrain);
    const PaperPoint outerToe = paper.at(drainOuterToe);
    const PaperPoint tailwaterStart = paper.at(s.tailwaterAtDrain);
    // A tailwater over the drain (a case the checks warn of) stands as high beyond it.
    std::vector<PaperPoint> tailwater{outerToe, tailwaterAtOuterFace};
    if (H2 > h) tailwater.push_back({tailwaterAtOuterFace.x, tailwaterStart.y});
    tailwater.insert(tailwater.end(), {{waterRight, tailwaterStart.y}, {waterRight, outerToe.y}});
    svg.polygon(tailwater, "water");

    // Dam body and drain.
    svg.polygon({toe, paper.at(s.crestUpstream), paper.at(s.crestDownstream), paper.at(s.drainTop),
                 paper.at(s.drainUpstreamToe)},
                "dam");
    svg.polygon({paper.at(s.drainUpstreamToe), paper.at(s.drainTop), paper.at(drainTopEnd), outerToe}, "drain");
    svg.line(paper.at(s.drainUpstreamToe), paper.at(s.drainTop), "outline");
    svg.polyline({paper.at(s.drainTop), paper.at(drainTopEnd), outerToe}, "sketch");

    // Water surfaces over the solid parts, with their level marks.
    svg.line({waterLeft, reservoirEdge.y}, reservoirEdge, "water-line");
    levelMark(svg, {toe.x - 8, reservoirEdge.y});
    svg.line(tailwaterStart, {waterRight, tailwaterStart.y}, "water-line");
    levelMark(svg, {waterRight - 5, tailwaterStart.y});
    svg.text({waterLeft, toe.y + 5}, plain("上游"), Anchor::Start, "note");
    svg.text({waterRight, toe.y + 5}, plain("下游"), Anchor::End, "note");

    // Foundation with its hatching.
    svg.line({waterLeft, toe.y}, {waterRight, toe.y}, "ground");
    for (double x = waterLeft + 1.5; x < waterRight; x += 2.5) svg.line({x, toe.y}, {x - 1.6, toe.y + 1.6}, "hatch");

    // The seepage line: from the virtual point to the face as the method imagines it, then
    // through the dam to the exit point.
    const double dL = f.dL.toDouble(), Le = f.Le.toDouble();
    svg.polyline(seepageLine(paper, f, 0.0, dL, 16), "seepage-virtual");
    svg.polyline(seepageLine(paper, f, dL, Le, 48), "seepage");
    const PaperPoint exitPoint = paper.at(exitX, exit);
    svg.circle(exitPoint, 0.8, "exit");
    svg.circle(paper.at(virtualX, H1), 0.5, "virtual");

    // Dimensions: Hd and H1 on the left, b above the crest, h and H2 on the right, and the
    // chain dL + Lb (= Le) below, between the virtual point, the reservoir's edge on the face
    // and where the tailwater meets the drain.
    const double hdX = waterLeft + 4, h1X = waterLeft + 12;
    const PaperPoint crestUpstream = paper.at(s.crestUpstream);
    svg.line({crestUpstream.x, crestUpstream.y}, {hdX - 1.5, crestUpstream.y}, "extension");
    dimension(svg, {hdX, toe.y}, {hdX, crestUpstream.y}, "Hd", Hd, true);
    dimension(svg, {h1X, toe.y}, {h1X, reservoirEdge.y}, "H1", H1, true);

    const PaperPoint crestDownstream = paper.at(s.crestDownstream);
    const double bY = std::min(crestUpstream.y, reservoirEdge.y) - 5;
    svg.line(crestUpstream, {crestUpstream.x, bY - 1.5}, "extension");
    svg.line(crestDownstream, {crestDownstream.x, bY - 1.5}, "extension");
    dimension(svg, {crestUpstream.x, bY}, {crestDownstream.x, bY}, "b", f.b.toDouble(), false);

    const double hX = outerToe.x + 7, h2X = outerToe.x + 15;
    const PaperPoint drainTopEndPaper = paper.at(drainTopEnd);
    svg.line(drainTopEndPaper, {hX + 1.5, drainTopEndPaper.y}, "extension");
    dimension(svg, {hX, toe.y}, {hX, drainTopEndPaper.y}, "h", h, true);
    dimension(svg, {h2X, toe.y}, {h2X, tailwaterStart.y}, "H2", H2, true);

    const double chainY = toe.y + 7;
    const PaperPoint virtualPoint = paper.at(virtualX, H1);
    for (const PaperPoint& from : {virtualPoint, reservoirEdge, exitPoint})
        svg.line(from, {from.x, chainY + 1.5}, "extension-light");
    dimension(svg, {virtualPoint.x, chainY}, {reservoirEdge.x, chainY}, "dL", dL, false);
    dimension(svg, {reservoirEdge.x, chainY}, {exitPoint.x, chainY}, "Lb", f.Lb.toDouble(), false);

    // The exit point's label, clear of the downstream face above it.
    const PaperPoint labelAt{exitPoint.x + 4, exitPoint.y - 9};
    svg.line(exitPoint, {labelAt.x - 0.5, labelAt.y + 0.8}, "leader");
    svg.text(labelAt,
             plain("逸出点 ") + SvgCanvas::label("H2", " + ") + SvgCanvas::label("a0", " = " + dimensionFigure(exit)),
             Anchor::Start, "dim-text");

    // Scale bar and legend along the bottom. The drawing is laid out at a round scale, but
    // a figure in a report gets resized: the bar, not a ratio, tells its scale.
    const double barY = height - 6;
    const double barLength = niceBarLength(perMm);
    const double barMm = barLength / perMm;
    for (int i = 0; i < 4; ++i)
        svg.rectangle({4 + barMm / 4 * i, barY}, barMm / 4, 1.2, i % 2 == 0 ? "bar-dark" : "bar-light");
    svg.text({4, barY - 1}, "0", Anchor::Middle, "note");
    svg.text({4 + barMm / 2, barY - 1}, plain(dimensionFigure(barLength / 2)), Anchor::Middle, "note");
    svg.text({4 + barMm, barY - 1}, plain(dimensionFigure(barLength) + " m"), Anchor::Middle, "note");
    svg.text({4 + barMm + 8, barY + 1.2}, plain("按比例绘制，尺寸单位 m"), Anchor::Start, "note");

    const double legendX = kWidth - 66;
    svg.line({legendX, barY - 2.6}, {legendX + 7, barY - 2.6}, "seepage");
    svg.text({legendX + 9, barY - 1.8}, plain("浸润线"), Anchor::Start, "note");
    svg.circle({legendX + 26, barY - 2.6}, 0.8, "exit");
    svg.text({legendX + 28, barY - 1.8}, plain("逸出点"), Anchor::Start, "note");
    svg.line({legendX + 42, barY - 2.6}, {legendX + 49, barY - 2.6}, "sketch");
    svg.text({legendX + 51, barY - 1.8}, plain("示意"), Anchor::Start, "note");
    svg.text({legendX, barY + 2.4}, plain("排水棱体的顶宽与外坡不入公式，仅为示意"), Anchor::Start, "note");
}

}  // namespace veltrane::sheet
