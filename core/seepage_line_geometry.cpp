#include "core/seepage_line_geometry.h"

#include <cmath>

#include "core/seepage.h"

namespace veltrane::core {
namespace {

SlopeCover failedCover(GeometryError error) { return {0.0, {0.0, 0.0}, 0.0, error}; }

}  // namespace

DrainFaceIntersection drainFaceIntersection(const Form1Fields& f) {
    const double H2 = f.H2.toDouble(), m = f.m.toDouble(), Le = f.Le.toDouble();
    const double E = heightAtLe(f);
    if (!(Le > 0.0 && H2 >= 0.0 && m >= 0.0)) return {0.0, 0.0, GeometryError::NoShape};
    const double fall = differenceOfSquares(f);
    if (!(fall > 0.0)) return {0.0, 0.0, std::isnan(fall) ? GeometryError::NotFinite : GeometryError::LineDoesNotFall};

    const double c = fall * m / Le;
    const double constant = E * E + c * H2;
    const double y = 2.0 * constant / (c + std::sqrt(c * c + 4.0 * constant));
    const double x = Le + m * (y - H2);
    if (!std::isfinite(x) || !std::isfinite(y)) return {0.0, 0.0, GeometryError::NotFinite};
    return {x, y, GeometryError::None};
}

SlopeCover smallestCoverUnderDownstreamSlope(const Form1Fields& f) {
    const double Hd = f.Hd.toDouble(), m2 = f.m2.toDouble(), h = f.h.toDouble(), Le = f.Le.toDouble();
    if (!(Le > 0.0 && m2 > 0.0 && h <= Hd)) return failedCover(GeometryError::NoShape);

    const DamSection section = damSection(f);
    const double crestEdge = section.crestDownstream.x;
    double end = section.drainTop.x;
    if (const DrainFaceIntersection face = drainFaceIntersection(f); face.error == GeometryError::None)
        end = std::fmin(end, sectionXOfSeepageLine(f, face.x));
    const double virtualPoint = sectionXOfSeepageLine(f, 0.0);

    const auto coverAt = [&](double sectionX) {
        const double lineY = seepageLineHeight(f, sectionX - virtualPoint);
        const double slopeY = Hd - (sectionX - crestEdge) / m2;
        return SlopeCover{slopeY - lineY, {sectionX, lineY}, slopeY, GeometryError::None};
    };
    SlopeCover smallest = coverAt(crestEdge);
    const auto consider = [&](const SlopeCover& candidate) {
        if (!(candidate.cover >= smallest.cover)) smallest = candidate;  // a NaN is kept, and reported
    };
    consider(coverAt(end));

    // Where the line's slope −(H1² − E²) ÷ (Le·2·y) equals the downstream slope's −1 ÷ m2.
    const double fallPerX = differenceOfSquares(f) / Le;
    if (fallPerX > 0.0) {
        const double H1 = f.H1.toDouble();
        const double steepest = fallPerX * m2 / 2.0;
        const double x = (H1 * H1 - steepest * steepest) / fallPerX;
        const double sectionX = virtualPoint + x;
        if (sectionX > crestEdge && sectionX < end) consider(coverAt(sectionX));
    }
    if (!std::isfinite(smallest.cover) || !std::isfinite(smallest.at.x)) return failedCover(GeometryError::NotFinite);
    return smallest;
}

}  // namespace veltrane::core
