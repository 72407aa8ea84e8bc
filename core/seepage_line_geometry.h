#pragma once
// Where the computed seepage line meets the section: the drain's upstream face, and how deep
// it stays under the downstream slope. Both in closed form, one rounded operation at a time,
// with an error code where the section gives them no meaning.

#include "core/dam_section.h"
#include "core/discharge.h"

namespace veltrane::core {

enum class GeometryError {
    None,
    NoShape,          // Le ≤ 0, H2 < 0, m < 0, or a downstream face that rises (m2 ≤ 0, h > Hd)
    LineDoesNotFall,  // H1 ≤ H2 + a0: the line meets no face downstream
    NotFinite,        // a number beyond the Double range on the way
};

// The line y(x) = √(H1² − (H1² − (H2 + a0)²)·x ÷ Le) meets the drain's upstream face, which
// passes through (Le, H2) and leans downstream by m per unit height, x = Le + m·(y − H2).
// With E = H2 + a0 and c = (H1² − E²)·m ÷ Le, y solves y² + c·y − (E² + c·H2) = 0; its root
// between H2 and E is taken as 2·(E² + c·H2) ÷ (c + √(c² + 4·(E² + c·H2))), a sum of
// positive terms, so no digits cancel. x counts from the virtual upstream point like the
// stations of seepageLineTable; the point lies beyond x = Le and below H2 + a0.
struct DrainFaceIntersection {
    double x = 0.0;
    double y = 0.0;
    GeometryError error = GeometryError::None;
};
DrainFaceIntersection drainFaceIntersection(const Form1Fields& f);

// The smallest cover of the seepage line under the downstream slope: the slope's height minus
// the line's, over the slope from the crest's downstream edge to the drain's top corner, as
// far as the line runs in the fill (up to its meeting with the drain's face). The slope is
// straight and the line concave, so the cover is convex in x: its smallest value lies at an
// end of that stretch or where the line falls as steeply as the slope, y = (H1² − E²)·m2 ÷ (2·Le).
// Below zero, the line reaches the slope above the drain.
struct SlopeCover {
    double cover = 0.0;        // m
    SectionPoint at{};         // the point on the line, in the section's coordinates
    double slopeHeight = 0.0;  // the slope's height above that point
    GeometryError error = GeometryError::None;
};
SlopeCover smallestCoverUnderDownstreamSlope(const Form1Fields& f);

}  // namespace veltrane::core
