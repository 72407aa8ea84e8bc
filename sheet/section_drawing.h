#pragma once
// The dam's cross-section drawn to scale as inline SVG: dam, drain, both water levels, the
// seepage line with its exit point, the dimensions Hd, H1, H2, h, b, dL and Lb, and a scale
// bar. The drain's top width and outer slope, which the formula does not know, are drawn
// as a marked sketch.

#include <string>

#include "core/discharge.h"

namespace veltrane::sheet {

// Whether the section can be drawn to scale: no check without which it has no shape fails,
// every field is a finite number, a round scale within the Double range exists for its size
// (none does for a section of 10^-323 m or of 10^308 m), and every point of the drawing
// lands on paper at a finite place. The page says why where it cannot.
bool sectionIsDrawable(const core::Form1Fields& f);

// The drawing, for fields where sectionIsDrawable holds; nothing for others.
void appendSectionDrawing(std::string& out, const core::Form1Fields& f);

}  // namespace veltrane::sheet
