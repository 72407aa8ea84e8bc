#pragma once
// The dam's cross-section drawn to scale as inline SVG: dam, drain, both water levels, the
// computed seepage line up to x = Le, the dimensions Hd, H1, H2, h, b, dL and Lb, and a scale
// bar. Marked as sketches (示意): the drain's top width and outer slope, which the formula does
// not know; the line on from x = Le to where it meets the drain's face; and the textbooks'
// correction at the upstream face. With the foundation's elevation, the levels as elevations.

#include <functional>
#include <string>
#include <string_view>

#include "core/case_options.h"
#include "core/dam_section.h"
#include "core/discharge.h"
#include "sheet/svg_canvas.h"

namespace veltrane::sheet {

// Whether the section can be drawn to scale: no check without which it has no shape fails,
// every field is a finite number, a round scale within the Double range exists for its size
// (none does for a section of 10^-323 m or of 10^308 m), and every point of the drawing
// lands on paper at a finite place. The page says why where it cannot.
bool sectionIsDrawable(const core::Form1Fields& f);

// The drawing, for fields where sectionIsDrawable holds; nothing for others.
// With the foundation's elevation among the options, the levels are marked as elevations too.
void appendSectionDrawing(std::string& out, const core::Form1Fields& f, const core::CaseOptions& options = {});

// The same section at the same scale, bare of dimensions and legend, for a drawing of
// something else over it: water, dam, drain, the formula's seepage line and the scale bar;
// then overlay draws with toPaper (metres of the section to paper) and puts its legend at
// legendAt, where the section's own legend would stand. Nothing for fields where
// sectionIsDrawable does not hold.
using ToPaper = std::function<PaperPoint(core::SectionPoint)>;
using SectionOverlay = std::function<void(SvgCanvas& svg, const ToPaper& toPaper, PaperPoint legendAt)>;
void appendSectionDrawingUnder(std::string& out, const core::Form1Fields& f, std::string_view title,
                               const SectionOverlay& overlay);

}  // namespace veltrane::sheet
