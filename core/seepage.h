#pragma once
// What follows from a completed calculation, for the engineer who has to check and report
// it: the discharge per metre of dam, Q in everyday units, and the seepage (phreatic) line
// of the same method. Each is a pure function of the fields CalculateDischarge filled, one
// IEEE double operation at a time in the order written, like the formula itself. Nothing
// here raises: a value beyond the Double range comes out as an infinity or a NaN, which
// whoever shows it has to expect.

#include <array>

#include "core/discharge.h"
#include "runtime/currency.h"

namespace veltrane::core {

// H1² − (H2 + a0)², as the discharge's numerator has it: how much the square of the line's
// height falls from x = 0 to x = Le.
double differenceOfSquares(const Form1Fields& f);

// q = (k·(H1² − (H2 + a0)²)) ÷ (2·Le), in 10^-8 m²/s: Q without the dam's length.
double dischargePerMetre(const Form1Fields& f);

// Q × 10^-8 m³/s, made from Q's own count of ten-thousandths as count ÷ 10^12: the exact
// decimal of what the window shows, correctly rounded (for |Q| up to about 9·10^11).
double dischargeCubicMetresPerSecond(runtime::Currency Q);
// The same per day (× 86400) as (count × 864) ÷ 10^10: again correctly rounded, for |Q| up
// to about 10^9.
double dischargeCubicMetresPerDay(runtime::Currency Q);

// H2 + a0: the computed line's height at x = Le (x = Le 处浸润线高度), straight above where
// the tailwater meets the drain's upstream face. That point lies inside the fill, not on a
// boundary: the line runs on and meets the drain's face lower down (seepage_line_geometry.h).
double heightAtLe(const Form1Fields& f);

// The mean gradient along the seepage path, J̄ = (H1 − H2) ÷ Le.
double meanGradient(const Form1Fields& f);
// The gradient at the end of the computed line, J = q ÷ (k·(H2 + a0)): q per metre spread over
// the height of the line at x = Le, in that order from dischargePerMetre.
double exitGradient(const Form1Fields& f);

// The seepage line y(x) = √(H1² − (H1² − (H2 + a0)²)·x ÷ Le), with x measured downstream
// from the virtual upstream point, which lies dL upstream of where the reservoir meets the
// upstream face, and y above the foundation. The method follows it from x = dL (the
// upstream face) to x = Le.
double seepageLineHeight(const Form1Fields& f, double x);

struct SeepageStation {
    double x;
    double y;
};

inline constexpr int kSeepageLineSteps = 10;

// The line at the upstream face (x = dL), at ten equal steps of (Le − dL), and at x = Le,
// where it stands at exactly H2 + a0, the height the discharge was computed with.
std::array<SeepageStation, kSeepageLineSteps + 1> seepageLineTable(const Form1Fields& f);

}  // namespace veltrane::core
