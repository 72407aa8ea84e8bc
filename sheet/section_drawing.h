#pragma once
// The dam's cross-section drawn to scale as inline SVG: dam, drain, both water levels, the
// seepage line with its exit point, the dimensions Hd, H1, H2, h, b, dL and Lb, and a scale
// bar. The drain's top width and outer slope, which the formula does not know, are drawn
// as a marked sketch.

#include <string>

#include "core/discharge.h"

namespace veltrane::sheet {

// For fields where core::sectionIsDrawable holds.
void appendSectionDrawing(std::string& out, const core::Form1Fields& f);

}  // namespace veltrane::sheet
