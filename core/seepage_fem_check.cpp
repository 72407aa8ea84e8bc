#include "core/seepage_fem_check.h"

namespace veltrane::core {

FemCheck summarize(const FemSeepage& s, runtime::Currency formulaQ) {
    FemCheck check;
    check.error = s.error;
    check.iterations = s.iterations;
    check.lastChange = s.lastChange;
    if (s.error != FemError::None) return check;
    check.q = s.q;
    check.Q = s.Q;
    check.outflow = s.outflow;
    check.exitPoint = s.exitPoint;
    check.rows = s.mesh.rows;
    check.columns = s.mesh.columns;
    check.triangles = static_cast<int>(s.mesh.triangles.size());
    const double formula = static_cast<double>(formulaQ.tenThousandths) / 1e4;
    check.deviation = (formula - s.Q) / s.Q * 100.0;
    check.net = flowNetOf(s);
    return check;
}

FemCheck checkWithFem(const Form1Fields& completed, const FemOptions& options) {
    return summarize(solveSeepageFem(completed, options), completed.Q);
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
    case FemError::NoConvergence:
        return "有限元校核未做：浸润线迭代未收敛";
    }
    return "";
}

}  // namespace veltrane::core
