#pragma once
// The dam as it behaves against the dam as computed (渗流安全评价): the seepage measured at the
// weir gives k back, since Q is proportional to k; a piezometer's level is set against the
// computed line at its place.

#include <string_view>

#include "core/dam_section.h"
#include "core/discharge.h"
#include "runtime/currency.h"

namespace veltrane::core {

// Q in L/s, the unit a weir is read in: the window's count of ten-thousandths of
// 10^-8 m³/s, that is 10^-9 L/s, divided once, so correctly rounded. A measured discharge
// typed as the same decimal reads back as the same Double.
double dischargeLitresPerSecond(runtime::Currency Q);
// A discharge in 10^-8 m³/s (the numerical check's Q_FEM) in L/s.
double litresPerSecondOf(double discharge);

// k × (measured ÷ computed), both in L/s: the ratio first, so that a measured discharge equal
// to the computed one gives back k to the last bit. k in 10^-8 m/s, and so the result.
double backCalculatedK(double k, double measured, double computed);

// Where a piezometer's reading lies in the section.
enum class ReadingPlace {
    Fill,             // in the dam's fill, where the line is computed
    Drain,            // in the drain prism, downstream of its upstream face
    AboveSurface,     // above the dam's outline: no piezometer's water stands in the air
    BelowFoundation,  // below the foundation: the piezometer is dry down to its bottom
};

// The body's outline: the upstream face, the crest and the downstream slope, at x from the
// upstream toe; the section runs from x = 0 to the drain's top corner, beyond which the drain's
// outer part is what no input gives.
double sectionEnd(const Form1Fields& completed);
double surfaceHeightAt(const Form1Fields& completed, double x);
ReadingPlace readingPlace(const Form1Fields& completed, double x, double height);

// The formula's line at x from the upstream toe, height above the foundation: the reservoir's
// level upstream of where it meets the upstream face, y(x) from there to where the line meets
// the drain's face (beyond x = Le its continuation), NaN downstream of that, where the line has
// ended in the drain.
double formulaLevelAt(const Form1Fields& completed, double x);

// A piezometer's reading as set against the line: its name, x from the upstream toe and the
// water's height above the foundation, m.
struct PiezometerReading {
    std::string_view name;
    double x;
    double height;
};

}  // namespace veltrane::core
