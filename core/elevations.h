#pragma once
// Levels as elevations (▽): the section counts heights from the foundation, y = 0; with the
// foundation's elevation given, each height is also an elevation, height + 底高程.

#include <optional>

#include "core/case_options.h"
#include "core/discharge.h"

namespace veltrane::core {

constexpr double elevationOf(double foundationElevation, double height) { return foundationElevation + height; }

struct LevelElevations {
    double foundation;
    double reservoir;  // H1
    double tailwater;  // H2
    double crest;      // Hd
    double drainTop;   // h
    double lineAtLe;   // H2 + a0
};

// Without 底高程 there are no elevations.
std::optional<LevelElevations> levelElevations(const Form1Fields& f, const CaseOptions& options);

}  // namespace veltrane::core
