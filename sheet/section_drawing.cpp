#include "sheet/section_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/dam_section.h"
#include "core/elevations.h"
#include "core/plausibility_checks.h"
#include "core/seepage.h"
#include "core/seepage_line_geometry.h"
#include "sheet/drawing_numbers.h"
#include "sheet/html_text.h"
#include "sheet/rounded_numbers.h"
#include "sheet/svg_canvas.h"

namespace veltrane::sheet {
namespace {

using core::Form1Fields;
using core::SectionPoint;
using Anchor = SvgCanvas::Anchor;

// The frame, in millimetres of paper: the drawing's width on an A4 page, the room left and
// right of the dam for the water and the vertical dimensions, above it for b, below it for
// the chain dL + Lb, the scale bar and the legend.
constexpr double kWidth = 180;
constexpr double kSideRoom = 30;
constexpr double kTopRoom = 11;
constexpr double kBottomRoom = 19;
constexpr double kTallestDam = 44;
constexpr double kWaterBeyondDam = 28;

// The sketched part of the drain: top width as a share of its height, and outer slope.
constexpr double kSketchTopWidthPerHeight = 0.5;
constexpr double kSketchOuterSlope = 1.5;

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

// The seepage line between two of its x (counted from the virtual upstream point), in equal
// pieces; it ends at exactly H2 + a0 where it reaches Le.
std::vector<PaperPoint> seepagePoints(const Paper& paper, const Form1Fields& f, double from, double to, int pieces) {
    std::vector<PaperPoint> points;
    for (int i = 0; i <= pieces; ++i) {
        const double x = i == pieces ? to : from + (to - from) * i / pieces;
        const double y = i == pieces && to == f.Le.toDouble() ? core::heightAtLe(f) : core::seepageLineHeight(f, x);
        points.push_back(paper.at(core::sectionXOfSeepageLine(f, x), y));
    }
    return points;
}

// The textbooks' correction at the upstream face, a sketch: the line leaves the face at the
// reservoir level at a right angle and bends into the computed curve, which it joins, with the
// curve's own slope, three tenths of the way from the face to x = Le. A cubic Bézier between
// the two, its handles along the face's normal and the curve's tangent; the short first
// handle keeps the line falling all the way.
std::vector<PaperPoint> upstreamCorrection(const Paper& paper, const Form1Fields& f) {
    const double m1 = f.m1.toDouble(), dL = f.dL.toDouble(), Le = f.Le.toDouble();
    const SectionPoint start = core::damSection(f).reservoirAtFace;
    const double joinX = dL + 0.3 * (Le - dL);
    const SectionPoint join{core::sectionXOfSeepageLine(f, joinX), core::seepageLineHeight(f, joinX)};
    const double slope = -core::differenceOfSquares(f) / (Le * 2 * join.y);
    const double reach = std::hypot(join.x - start.x, join.y - start.y);
    const double normal = std::hypot(1.0, m1), tangent = std::hypot(1.0, slope);
    const SectionPoint first{start.x + reach / 6 / normal, start.y - reach / 6 * m1 / normal};
    const SectionPoint second{join.x - reach / 3 / tangent, join.y - reach / 3 * slope / tangent};
    std::vector<PaperPoint> points;
    constexpr int kPieces = 24;
    for (int i = 0; i <= kPieces; ++i) {
        const double t = static_cast<double>(i) / kPieces, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        points.push_back(paper.at(a * start.x + b * first.x + c * second.x + d * join.x,
                                  a * start.y + b * first.y + c * second.y + d * join.y));
    }
    return points;
}

// Where everything the drawing shows lands on paper, worked out before anything is written.
struct Layout {
    Paper paper;
    double height;     // of the whole drawing
    double barLength;  // of the scale bar, in metres
    double waterLeft;  // where the reservoir and the tailwater end, beyond the dam
    double waterRight;
    PaperPoint toe, crestUpstream, crestDownstream, drainTop, drainUpstreamToe;
    PaperPoint drainTopEnd, outerToe;  // the sketched part of the drain
    PaperPoint reservoirEdge, tailwaterStart, tailwaterAtOuterFace;
    PaperPoint virtualPoint, exitPoint;
    std::vector<PaperPoint> virtualSeepage;  // from the virtual point to the upstream face
    std::vector<PaperPoint> seepage;         // through the dam to x = Le, as computed
    std::vector<PaperPoint> correction;      // at the upstream face, a sketch
    std::vector<PaperPoint> beyondLe;        // from x = Le on to the drain's face, a sketch; may be empty
};

bool isFinite(PaperPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool everyPointFinite(const Layout& l) {
    for (const PaperPoint& p :
         {l.toe, l.crestUpstream, l.crestDownstream, l.drainTop, l.drainUpstreamToe, l.drainTopEnd, l.outerToe,
          l.reservoirEdge, l.tailwaterStart, l.tailwaterAtOuterFace, l.virtualPoint, l.exitPoint})
        if (!isFinite(p)) return false;
    for (const std::vector<PaperPoint>* line : {&l.virtualSeepage, &l.seepage, &l.correction, &l.beyondLe})
        if (!std::all_of(line->begin(), line->end(), isFinite)) return false;
    return std::isfinite(l.height) && std::isfinite(l.waterLeft) && std::isfinite(l.waterRight) &&
           std::isfinite(l.barLength / l.paper.metresPerMillimetre);
}

// The one place that decides whether the section is drawn: the layout exists or it does not.
std::optional<Layout> layOut(const Form1Fields& f) {
    for (const core::CheckResult& result : core::plausibilityChecks(f))
        if (core::checkBlocksDrawing(result.check) && !result.passed) return std::nullopt;
    for (const runtime::Variant* field :
         {&f.H1, &f.H2, &f.Hd, &f.m1, &f.m2, &f.h, &f.m, &f.b, &f.Lb, &f.dL, &f.Le, &f.k, &f.a0, &f.L})
        if (!std::isfinite(field->toDouble())) return std::nullopt;

    const core::DamSection s = core::damSection(f);
    const double H1 = f.H1.toDouble(), H2 = f.H2.toDouble(), Hd = f.Hd.toDouble(), h = f.h.toDouble();
    const double exit = core::heightAtLe(f);
    const double virtualX = core::sectionXOfSeepageLine(f, 0.0);
    const double exitX = core::sectionXOfSeepageLine(f, f.Le.toDouble());

    // The sketched drain: top from (xP, h) downstream, outer slope down to the foundation.
    const SectionPoint drainTopEnd{s.drainTop.x + kSketchTopWidthPerHeight * h, h};
    const SectionPoint drainOuterToe{drainTopEnd.x + kSketchOuterSlope * h, 0.0};

    // The smallest round scale at which the section fits the frame.
    const double left = std::min({0.0, virtualX, s.drainUpstreamToe.x, exitX});
    const double right = std::max({drainOuterToe.x, s.crestDownstream.x, exitX, s.tailwaterAtDrain.x});
    const double top = std::max({Hd, H1, H2, h, exit});
    const double least = std::max((right - left) / (kWidth - 2 * kSideRoom), top / kTallestDam);
    const double ratio = niceScale(least * 1000);  // 1:ratio, paper millimetres to real ones
    const double perMm = ratio / 1000;
    if (!std::isnormal(perMm)) return std::nullopt;
    const Paper paper{perMm, kWidth / 2 - (left + right) / 2 / perMm, kTopRoom + top / perMm};

    // A tailwater over the drain (a case the checks warn of) meets its outer face at the top.
    const double tailwaterInDrain = std::min(H2, h);
    const double dL = f.dL.toDouble(), Le = f.Le.toDouble();
    Layout l{
        .paper = paper,
        .height = kTopRoom + top / perMm + kBottomRoom,
        .barLength = niceBarLength(perMm),
        .waterLeft = paper.at(left, 0).x - kWaterBeyondDam,
        .waterRight = paper.at(right, 0).x + kWaterBeyondDam,
        .toe = paper.at(0, 0),
        .crestUpstream = paper.at(s.crestUpstream),
        .crestDownstream = paper.at(s.crestDownstream),
        .drainTop = paper.at(s.drainTop),
        .drainUpstreamToe = paper.at(s.drainUpstreamToe),
        .drainTopEnd = paper.at(drainTopEnd),
        .outerToe = paper.at(drainOuterToe),
        .reservoirEdge = paper.at(s.reservoirAtFace),
        .tailwaterStart = paper.at(s.tailwaterAtDrain),
        .tailwaterAtOuterFace = paper.at(drainTopEnd.x + kSketchOuterSlope * (h - tailwaterInDrain), tailwaterInDrain),
        .virtualPoint = paper.at(virtualX, H1),
        .exitPoint = paper.at(exitX, exit),
        .virtualSeepage = seepagePoints(paper, f, 0.0, dL, 16),
        .seepage = seepagePoints(paper, f, dL, Le, 48),
        .correction = upstreamCorrection(paper, f),
        .beyondLe = {},
    };
    if (const core::DrainFaceIntersection face = core::drainFaceIntersection(f);
        face.error == core::GeometryError::None)
        l.beyondLe = seepagePoints(paper, f, Le, face.x, 8);
    if (!everyPointFinite(l)) return std::nullopt;
    return l;
}

// Reservoir and tailwater, under everything else. A tailwater over the drain stands as high
// beyond it.
void water(SvgCanvas& svg, const Layout& l, const Form1Fields& f) {
    svg.polygon({{l.waterLeft, l.toe.y}, {l.waterLeft, l.reservoirEdge.y}, l.reservoirEdge, l.toe}, "water");
    std::vector<PaperPoint> tailwater{l.outerToe, l.tailwaterAtOuterFace};
    if (f.H2.toDouble() > f.h.toDouble()) tailwater.push_back({l.tailwaterAtOuterFace.x, l.tailwaterStart.y});
    tailwater.insert(tailwater.end(), {{l.waterRight, l.tailwaterStart.y}, {l.waterRight, l.outerToe.y}});
    svg.polygon(tailwater, "water");
}

// Dam body and drain, the drain's sketched top and outer face dashed.
void outline(SvgCanvas& svg, const Layout& l) {
    svg.polygon({l.toe, l.crestUpstream, l.crestDownstream, l.drainTop, l.drainUpstreamToe}, "dam");
    svg.polygon({l.drainUpstreamToe, l.drainTop, l.drainTopEnd, l.outerToe}, "drain");
    svg.line(l.drainUpstreamToe, l.drainTop, "outline");
    svg.polyline({l.drainTop, l.drainTopEnd, l.outerToe}, "sketch");
}

// The ▽ that marks a water level, standing on the surface at x.
void levelMark(SvgCanvas& svg, PaperPoint surface) {
    constexpr double kHalf = 1.3;
    svg.polygon({{surface.x - kHalf, surface.y - 2.2}, {surface.x + kHalf, surface.y - 2.2}, surface}, "level");
    svg.line({surface.x - 1.6, surface.y + 0.8}, {surface.x + 1.6, surface.y + 0.8}, "water-line");
    svg.line({surface.x - 0.9, surface.y + 1.5}, {surface.x + 0.9, surface.y + 1.5}, "water-line");
}

// Water surfaces over the solid parts, with their level marks, and the foundation with its
// hatching.
void surfacesAndFoundation(SvgCanvas& svg, const Layout& l) {
    svg.line({l.waterLeft, l.reservoirEdge.y}, l.reservoirEdge, "water-line");
    levelMark(svg, {l.toe.x - 8, l.reservoirEdge.y});
    svg.line(l.tailwaterStart, {l.waterRight, l.tailwaterStart.y}, "water-line");
    levelMark(svg, {l.waterRight - 5, l.tailwaterStart.y});
    svg.text({l.waterLeft, l.toe.y + 5}, plain("上游"), Anchor::Start, "note");
    svg.text({l.waterRight, l.toe.y + 5}, plain("下游"), Anchor::End, "note");

    svg.line({l.waterLeft, l.toe.y}, {l.waterRight, l.toe.y}, "ground");
    for (double x = l.waterLeft + 1.5; x < l.waterRight; x += 2.5)
        svg.line({x, l.toe.y}, {x - 1.6, l.toe.y + 1.6}, "hatch");
}

// The seepage line: from the virtual point to the face as the method imagines it, then
// through the dam to x = Le, and the sketches: the correction at the upstream face and the line
// on from x = Le to the drain's face.
void seepageLine(SvgCanvas& svg, const Layout& l) {
    svg.polyline(l.virtualSeepage, "seepage-virtual");
    svg.polyline(l.seepage, "seepage");
    svg.polyline(l.correction, "seepage-sketch");
    // Each sketch's label under it, inside the fill: over the correction it would meet the crest
    // line of a dam with little freeboard, and over the drain's face the drain's top and its
    // elevation.
    const PaperPoint bend = l.correction[l.correction.size() / 3];
    svg.text({bend.x + 0.8, bend.y + 4.4}, plain("示意"), Anchor::Start, "note seepage-note");
    if (!l.beyondLe.empty()) {
        svg.polyline(l.beyondLe, "seepage-sketch");
        const PaperPoint end = l.beyondLe.back();
        svg.circle(end, 0.55, "virtual");
        svg.text({end.x + 1.2, std::max(end.y + 2.6, l.drainTop.y + 3.4)}, plain("示意"), Anchor::Start,
                 "note seepage-note");
    }
    svg.circle(l.exitPoint, 0.8, "exit");
    svg.circle(l.virtualPoint, 0.5, "virtual");
}

// About how long a dimension's text runs on paper: Latin letters and figures at the
// drawing's text size.
double textLength(std::string_view symbol, const std::string& figure) {
    return 1.35 * static_cast<double>(symbol.size() + 3 + figure.size());
}

// Where a figure longer than its line goes: beyond one end (above a vertical line, left of a
// horizontal one), or level across the middle of a vertical line, to its right, where there
// is open room (the reservoir's water beside H1).
enum class Unfit { beyondTheEnd, acrossTheMiddle };

// Arrowheads pointing at both ends, the line between them, and the figure along it, or where
// `unfit` says when it is longer than the line. Returns the highest point on paper the figure
// reaches.
double dimension(SvgCanvas& svg, PaperPoint from, PaperPoint to, std::string_view symbol, double metres, bool vertical,
                 Unfit unfit = Unfit::beyondTheEnd) {
    constexpr double kTextHeight = 2.5;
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
    const double run = textLength(symbol, figure);
    const bool fits = run + 1 < length;
    const PaperPoint middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    if (vertical && fits) {
        svg.text({middle.x - 0.9, middle.y}, label, Anchor::Middle, "dim-text", -90);
        return middle.y - run / 2;
    }
    if (vertical && unfit == Unfit::acrossTheMiddle) {
        svg.text({middle.x + 1, middle.y + 1.2}, label, Anchor::Start, "dim-text");
        return middle.y + 1.2 - kTextHeight;
    }
    if (vertical) {
        const double start = std::min(from.y, to.y) - 1;
        svg.text({to.x + 0.9, start}, label, Anchor::Start, "dim-text", -90);
        return start - run;
    }
    if (fits) {
        svg.text({middle.x, middle.y - 0.9}, label, Anchor::Middle, "dim-text");
        return middle.y - 0.9 - kTextHeight;
    }
    svg.text({std::min(from.x, to.x) - 1, middle.y + 0.9}, label, Anchor::End, "dim-text");
    return middle.y + 0.9 - kTextHeight;
}

// Hd and H1 on the left, b above the crest, h and H2 on the right, and the chain dL + Lb
// (= Le) below, between the virtual point, the reservoir's edge on the face and where the
// tailwater meets the drain; then the line's height at x = Le, clear of the downstream face.
void dimensions(SvgCanvas& svg, const Layout& l, const Form1Fields& f) {
    const double hdX = l.waterLeft + 4, h1X = l.waterLeft + 12;
    svg.line({l.crestUpstream.x, l.crestUpstream.y}, {hdX - 1.5, l.crestUpstream.y}, "extension");
    dimension(svg, {hdX, l.toe.y}, {hdX, l.crestUpstream.y}, "Hd", f.Hd.toDouble(), true);
    // Above the reservoir, a figure too long for its line would run into the elevation and
    // past the drawing's top: it stands in the water instead.
    dimension(svg, {h1X, l.toe.y}, {h1X, l.reservoirEdge.y}, "H1", f.H1.toDouble(), true, Unfit::acrossTheMiddle);

    const double bY = std::min(l.crestUpstream.y, l.reservoirEdge.y) - 5;
    svg.line(l.crestUpstream, {l.crestUpstream.x, bY - 1.5}, "extension");
    svg.line(l.crestDownstream, {l.crestDownstream.x, bY - 1.5}, "extension");
    dimension(svg, {l.crestUpstream.x, bY}, {l.crestDownstream.x, bY}, "b", f.b.toDouble(), false);

    const double hX = l.outerToe.x + 7, h2X = l.outerToe.x + 15;
    svg.line(l.drainTopEnd, {hX + 1.5, l.drainTopEnd.y}, "extension");
    const double hFigureTop = dimension(svg, {hX, l.toe.y}, {hX, l.drainTopEnd.y}, "h", f.h.toDouble(), true);
    const double h2FigureTop = dimension(svg, {h2X, l.toe.y}, {h2X, l.tailwaterStart.y}, "H2", f.H2.toDouble(), true);

    const double chainY = l.toe.y + 7;
    for (const PaperPoint& from : {l.virtualPoint, l.reservoirEdge, l.exitPoint})
        svg.line(from, {from.x, chainY + 1.5}, "extension-light");
    dimension(svg, {l.virtualPoint.x, chainY}, {l.reservoirEdge.x, chainY}, "dL", f.dL.toDouble(), false);
    dimension(svg, {l.reservoirEdge.x, chainY}, {l.exitPoint.x, chainY}, "Lb", f.Lb.toDouble(), false);

    // 9 mm over the point, and over the figures of h and H2 where they stand above short lines
    // (a low drain, little or no tailwater), which its run to the right would cross; never
    // above the drawing's top edge.
    constexpr double kClearOfFigure = 1.8, kCapHeight = 2.5;
    const double overFigures = std::min(hFigureTop, h2FigureTop) - kClearOfFigure;
    const PaperPoint labelAt{l.exitPoint.x + 4, std::max(kCapHeight, std::min(l.exitPoint.y - 9, overFigures))};
    svg.line(l.exitPoint, {labelAt.x - 0.5, labelAt.y + 0.8}, "leader");
    svg.text(labelAt,
             SvgCanvas::label("x", " = ") + SvgCanvas::label("Le", " 处 ") + SvgCanvas::label("H2", " + ") +
                 SvgCanvas::label("a0", " = " + dimensionFigure(core::heightAtLe(f))),
             Anchor::Start, "dim-text");
}

// Each level's elevation beside it: the reservoir beside its mark, the tailwater over its
// mark, the crest and the drain's top at their downstream corners.
void elevations(SvgCanvas& svg, const Layout& l, const core::LevelElevations& levels) {
    const auto label = [](double elevation) {
        std::string text;
        appendElevation(text, elevation);
        return text;
    };
    svg.text({l.toe.x - 10, l.reservoirEdge.y - 2.8}, label(levels.reservoir), Anchor::End, "note");
    // Over its mark, clear of H2's figure, which stands above a short dimension's line.
    svg.text({l.waterRight - 5, l.tailwaterStart.y - 3.4}, label(levels.tailwater), Anchor::Middle, "note");
    svg.text({l.crestDownstream.x + 1.5, l.crestDownstream.y - 0.8}, label(levels.crest), Anchor::Start, "note");
    svg.text({l.drainTopEnd.x + 1, l.drainTopEnd.y - 0.8}, label(levels.drainTop), Anchor::Start, "note");
}

// Where the scale bar and the legend stand.
double barY(const Layout& l) { return l.height - 6; }

// The scale bar along the bottom. The drawing is laid out at a round scale, but a figure in a
// report gets resized: the bar, not a ratio, tells its scale.
void scaleBar(SvgCanvas& svg, const Layout& l) {
    const double barY = sheet::barY(l);
    const double barMm = l.barLength / l.paper.metresPerMillimetre;
    for (int i = 0; i < 4; ++i)
        svg.rectangle({4 + barMm / 4 * i, barY}, barMm / 4, 1.2, i % 2 == 0 ? "bar-dark" : "bar-light");
    svg.text({4, barY - 1}, "0", Anchor::Middle, "note");
    svg.text({4 + barMm / 2, barY - 1}, plain(dimensionFigure(l.barLength / 2)), Anchor::Middle, "note");
    svg.text({4 + barMm, barY - 1}, plain(dimensionFigure(l.barLength) + " m"), Anchor::Middle, "note");
    svg.text({4 + barMm + 8, barY + 1.2}, plain("按比例绘制，尺寸单位 m"), Anchor::Start, "note");
}

void legend(SvgCanvas& svg, const Layout& l) {
    const double barY = sheet::barY(l);
    const double legendX = kWidth - 88;
    svg.line({legendX, barY - 2.6}, {legendX + 7, barY - 2.6}, "seepage");
    svg.text({legendX + 9, barY - 1.8}, plain("浸润线（计算）"), Anchor::Start, "note");
    svg.line({legendX + 27, barY - 2.6}, {legendX + 34, barY - 2.6}, "seepage-sketch");
    svg.text({legendX + 36, barY - 1.8}, plain("浸润线（示意）"), Anchor::Start, "note");
    svg.circle({legendX + 55, barY - 2.6}, 0.8, "exit");
    svg.text({legendX + 57, barY - 1.8}, SvgCanvas::label("x", " = ") + SvgCanvas::label("Le", " 处"), Anchor::Start,
             "note");
    svg.line({legendX + 72, barY - 2.6}, {legendX + 79, barY - 2.6}, "sketch");
    svg.text({legendX + 81, barY - 1.8}, plain("示意"), Anchor::Start, "note");
    svg.text({legendX, barY + 2.4}, plain("排水棱体的顶宽与外坡不入公式，仅为示意"), Anchor::Start, "note");
}

}  // namespace

bool sectionIsDrawable(const Form1Fields& f) { return layOut(f).has_value(); }

void appendSectionDrawing(std::string& out, const Form1Fields& f, const core::CaseOptions& options) {
    const std::optional<Layout> layout = layOut(f);
    if (!layout) return;
    SvgCanvas svg(out, kWidth, layout->height, "坝体断面图");
    water(svg, *layout, f);
    outline(svg, *layout);
    surfacesAndFoundation(svg, *layout);
    seepageLine(svg, *layout);
    dimensions(svg, *layout, f);
    if (const std::optional<core::LevelElevations> levels = core::levelElevations(f, options))
        elevations(svg, *layout, *levels);
    scaleBar(svg, *layout);
    legend(svg, *layout);
}

void appendSectionDrawingUnder(std::string& out, const Form1Fields& f, std::string_view title,
                               const SectionOverlay& overlay) {
    const std::optional<Layout> layout = layOut(f);
    if (!layout) return;
    SvgCanvas svg(out, kWidth, layout->height, title);
    water(svg, *layout, f);
    outline(svg, *layout);
    surfacesAndFoundation(svg, *layout);
    seepageLine(svg, *layout);
    scaleBar(svg, *layout);
    const Paper& paper = layout->paper;
    overlay(svg, [&](SectionPoint p) { return paper.at(p); }, {kWidth - 88, barY(*layout)});
}

}  // namespace veltrane::sheet
