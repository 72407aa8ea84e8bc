#pragma once
// The finite-element solution's answer to the question the check "浸润线在下游坝坡以下" asks of
// the formula's line: how deep its free surface stays under the downstream slope.

#include <optional>

#include "core/discharge.h"
#include "fem/fem_check.h"

namespace veltrane::sheet {

// The smallest vertical distance, m, from the downstream slope (the crest's downstream edge
// to the drain's top) down to the check's free surface (its drawn points and the exit point)
// beneath it; at most zero when the water leaves on the slope. None for a check not done,
// or a surface that does not reach under the slope.
std::optional<double> numericalCoverUnderSlope(const core::Form1Fields& f, const fem::FemCheck& fem);

}  // namespace veltrane::sheet
