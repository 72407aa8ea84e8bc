#include "core/plausibility_checks.h"

#include <cmath>

#include "core/dam_section.h"
#include "core/seepage.h"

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

bool sectionIsDrawable(const Form1Fields& f) {
    for (const CheckResult& result : plausibilityChecks(f))
        if (checkBlocksDrawing(result.check) && !result.passed) return false;

    for (const Variant* field :
         {&f.H1, &f.H2, &f.Hd, &f.m1, &f.m2, &f.h, &f.m, &f.b, &f.Lb, &f.dL, &f.Le, &f.k, &f.a0, &f.L})
        if (!std::isfinite(field->toDouble())) return false;
    const DamSection section = damSection(f);
    for (const SectionPoint& corner :
         {section.upstreamToe, section.crestUpstream, section.crestDownstream, section.drainTop,
          section.drainUpstreamToe, section.tailwaterAtDrain, section.reservoirAtFace})
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return false;
    for (const SeepageStation& station : seepageLineTable(f))
        if (!std::isfinite(sectionXOfSeepageLine(f, station.x)) || !std::isfinite(station.y)) return false;
    return true;
}

}  // namespace veltrane::core
