#include "fem/fem_check.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace veltrane::fem {

FemCheck checkWithFem(const core::Form1Fields& completed, const FemOptions& options) {
    FemCheck check;
    // The mesh twice as coarse is solved first, from one coarser still: each starts from the
    // solution before it, whose surface and seepage face are close to its own, and settles in
    // a few iterations where from scratch it takes some thirty.
    auto withRows = [&](int rows) {
        FemOptions coarser = options;
        coarser.mesh.rows = std::max(2, rows);
        return coarser;
    };
    const FemSeepage coarsest = solveSeepage(completed, withRows(options.mesh.rows / 4));
    const FemSeepage coarse = solveSeepage(completed, withRows(options.mesh.rows / 2), &coarsest);
    check.error = coarse.error;
    if (coarse.error != FemError::None) return check;
    const FemSeepage s = solveSeepage(completed, options, &coarse);
    check.error = s.error;
    if (s.error != FemError::None) return check;
    check.q = s.q;
    check.Q = completed.L.toDouble() * s.q;
    check.outflow = s.outflow;
    check.qError = std::abs(s.q - coarse.q);
    check.exitPoint = s.exitPoint;
    check.exitFace = s.exitOnSlope ? ExitFace::Slope : ExitFace::DrainFace;
    check.exitError = std::max(std::abs(s.exitPoint.y - coarse.exitPoint.y), s.exitSpan);
    check.exitGradient = s.exitGradient;
    check.exitGradientAt = s.exitGradientAt;
    check.nodes = static_cast<int>(s.mesh.nodes.size());
    check.triangles = static_cast<int>(s.mesh.triangles.size());
    check.meshSize = completed.H1.toDouble() / options.mesh.rows;
    check.iterations = s.iterations;
    const double formula = static_cast<double>(completed.Q.tenThousandths) / 1e4;
    check.deviation = (formula - check.Q) / check.Q * 100.0;
    check.net = flowNetOf(s, completed.k.toDouble());
    check.coarseSurface = flowNetOf(coarse, completed.k.toDouble()).freeSurface;
    // Whatever the section, nothing but finite numbers leaves here.
    const double values[] = {check.q,           check.Q,           check.outflow,          check.qError,
                             check.exitPoint.x, check.exitPoint.y, check.exitError,        check.exitGradient,
                             check.deviation,   check.meshSize,    check.exitGradientAt.x, check.exitGradientAt.y};
    const bool finite = std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); });
    if (finite && check.q > 0.0 && check.Q > 0.0) return check;
    FemCheck outOfRange;
    outOfRange.error = FemError::OutOfRange;
    return outOfRange;
}

std::string_view femErrorText(FemError error) {
    switch (error) {
    case FemError::None:
        return "";
    case FemError::NoWater:
        return "有限元校核未做：上游水深不高于下游水深，坝内没有渗流";
    case FemError::SectionNotDrawable:
        return "有限元校核未做：断面画不出来";
    case FemError::ReservoirOverCrest:
        return "有限元校核未做：上游水位不低于坝顶";
    case FemError::NoDamLength:
        return "有限元校核未做：坝长 L 为零，没有可校核的坝段渗流量";
    case FemError::HeadTooSmall:
        return "有限元校核未做：上下游水深之差不到上游水深的百万分之一，渗流量小到算不准";
    case FemError::SectionTooLong:
        return "有限元校核未做：断面长度超过上游水深的十万倍，渗流近乎水平，公式的假定已经成立";
    case FemError::NoConvergence:
        return "有限元校核未做：浸润线迭代未收敛";
    case FemError::OutOfRange:
        return "有限元校核未做：数值超出双精度数的范围";
    }
    return "";
}

std::string_view exitFaceText(ExitFace face) { return face == ExitFace::Slope ? "下游坝坡" : "排水棱体上游坡面"; }

}  // namespace veltrane::fem
