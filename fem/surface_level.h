#pragma once
// The numerical check's free surface at a given x, as a piezometer's reading is set against
// it: the line as the sheet draws it, and how well the check knows it there.

#include "fem/fem_check.h"

namespace veltrane::fem {

// The height above the foundation at x (from the upstream toe), linear between the line's
// points; NaN outside the stretch the line spans.
double lineHeightAt(const NetLine<32>& line, double x);

struct SurfaceLevel {
    double height;    // m above the foundation; NaN downstream of the exit point
    double accuracy;  // m: the solution against the one twice as coarse, at least half a row
};

// For a check made without error: the reservoir's level H1 upstream of where it meets the
// upstream face (known exactly), the free surface from there to the exit point.
SurfaceLevel surfaceLevelAt(const FemCheck& check, double H1, double x);

}  // namespace veltrane::fem
