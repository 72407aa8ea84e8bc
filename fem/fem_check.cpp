#include "fem/fem_check.h"

namespace veltrane::fem {

FemCheck checkWithFem(const core::Form1Fields& completed, const FemOptions& options) {
    const FemSeepage s = solveSeepageFem(completed, options);
    FemCheck check;
    check.error = s.error;
    check.iterations = s.iterations;
    if (s.error != FemError::None) return check;
    check.q = s.q;
    check.Q = s.Q;
    check.outflow = s.outflow;
    check.exitPoint = s.exitPoint;
    check.exitFace = s.exitPoint.y > completed.h.toDouble() ? ExitFace::Slope : ExitFace::DrainFace;
    check.nodes = static_cast<int>(s.mesh.nodes.size());
    check.triangles = static_cast<int>(s.mesh.triangles.size());
    const double formula = static_cast<double>(completed.Q.tenThousandths) / 1e4;
    check.deviation = (formula - s.Q) / s.Q * 100.0;
    check.net = flowNetOf(s);
    return check;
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
