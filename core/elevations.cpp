#include "core/elevations.h"

#include "core/seepage.h"

namespace veltrane::core {

std::optional<LevelElevations> levelElevations(const Form1Fields& f, const CaseOptions& options) {
    if (!options.foundationElevation) return std::nullopt;
    const double base = *options.foundationElevation;
    return LevelElevations{
        .foundation = base,
        .reservoir = elevationOf(base, f.H1.toDouble()),
        .tailwater = elevationOf(base, f.H2.toDouble()),
        .crest = elevationOf(base, f.Hd.toDouble()),
        .drainTop = elevationOf(base, f.h.toDouble()),
        .lineAtLe = elevationOf(base, heightAtLe(f)),
    };
}

}  // namespace veltrane::core
