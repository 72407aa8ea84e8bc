#pragma once
// The dam's cross-section drawn to scale as inline SVG: dam, drain, both water levels, the
// computed seepage line up to x = Le, the dimensions Hd, H1, H2, h, b, dL and Lb, and a scale
// bar. Marked as sketches (示意): the drain's top width and outer slope, which the formula does
// not know; the line on from x = Le to where it meets the drain's face; and the textbooks'
// correction at the upstream face. With the foundation's elevation, the levels as elevations.

#include <string>

#include "core/case_options.h"
#include "core/discharge.h"

namespace veltrane::sheet {

// Whether the section can be drawn to scale: no check without which it has no shape fails,
// every field is a finite number, a round scale within the Double range exists for its size
// (none does for a section of 10^-323 m or of 10^308 m), and every point of the drawing
// lands on paper at a finite place. The page says why where it cannot.
bool sectionIsDrawable(const core::Form1Fields& f);

// The drawing, for fields where sectionIsDrawable holds; nothing for others.
// With the foundation's elevation among the options, the levels are marked as elevations too.
void appendSectionDrawing(std::string& out, const core::Form1Fields& f, const core::CaseOptions& options = {});

}  // namespace veltrane::sheet
