#pragma once
// The checks that tell a sound case from nonsense the formula happily turns into a number.
// None stops anything: each passes or warns, and the engineer decides.

#include <array>

#include "core/discharge.h"

namespace veltrane::core {

enum class Check {
    WaterFlowsDownstream,    // H2 < H1; otherwise Q ≤ 0
    ReservoirBelowCrest,     // H1 < Hd
    DrainBelowCrest,         // h < Hd
    TailwaterBelowDrainTop,  // H2 < h
    DepthsAndHeights,        // H1 ≥ 0, H2 ≥ 0, Hd > 0, h > 0
    SeepageLengthPositive,   // Lb > 0
    SlopesAndSizes,          // m1, m2, m, k, L > 0 and b ≥ 0
};

struct CheckResult {
    Check check;
    bool passed;
};

inline constexpr std::size_t kCheckCount = 7;

// In the order of the enumeration. A comparison with a NaN fails.
std::array<CheckResult, kCheckCount> plausibilityChecks(const Form1Fields& f);

// The checks without which the section has no shape to draw: the last three.
constexpr bool checkBlocksDrawing(Check check) {
    return check == Check::DepthsAndHeights || check == Check::SeepageLengthPositive || check == Check::SlopesAndSizes;
}

}  // namespace veltrane::core
