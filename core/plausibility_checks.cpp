#include "core/plausibility_checks.h"

namespace veltrane::core {

std::array<CheckResult, kCheckCount> plausibilityChecks(const Form1Fields& f) {
    const double H1 = f.H1.toDouble(), H2 = f.H2.toDouble(), Hd = f.Hd.toDouble(), h = f.h.toDouble();
    const auto positive = [](const Variant& field) { return field.toDouble() > 0.0; };
    return {{
        {Check::WaterFlowsDownstream, H2 < H1},
        {Check::ReservoirBelowCrest, H1 < Hd},
        {Check::DrainBelowCrest, h < Hd},
        {Check::TailwaterBelowDrainTop, H2 < h},
        {Check::DepthsAndHeights, H1 >= 0.0 && H2 >= 0.0 && Hd > 0.0 && h > 0.0},
        {Check::SeepageLengthPositive, f.Lb.toDouble() > 0.0},
        {Check::SlopesAndSizes,
         positive(f.m1) && positive(f.m2) && positive(f.m) && positive(f.k) && positive(f.L) && f.b.toDouble() >= 0.0},
    }};
}

}  // namespace veltrane::core
