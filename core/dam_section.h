#pragma once
// The dam's cross-section as the formula sees it, in metres: origin at the upstream toe on
// the foundation, x downstream, y up.
//
//   upstream face   (0, 0) → (m1·Hd, Hd)
//   crest           → (m1·Hd + b, Hd)         b stands between the two faces' terms of Lb
//   downstream face → (xP, h), xP = m1·Hd + b + m2·(Hd − h), the top of the drain
//   drain's face    → down at slope m to (xP − m·h, 0)
//
// Of the drain only its height and upstream slope enter the formula; its top width and outer
// slope are the drawing's to choose.

#include "core/discharge.h"

namespace veltrane::core {

struct SectionPoint {
    double x;
    double y;
};

struct DamSection {
    SectionPoint upstreamToe;
    SectionPoint crestUpstream;
    SectionPoint crestDownstream;
    SectionPoint drainTop;          // where the downstream face meets the drain
    SectionPoint drainUpstreamToe;  // where the drain's upstream face meets the foundation
    SectionPoint tailwaterAtDrain;  // where the tailwater meets the drain's upstream face
    SectionPoint reservoirAtFace;   // where the reservoir meets the upstream face
};

DamSection damSection(const Form1Fields& f);

// Where the seepage line's x (from the virtual upstream point) lies in the section: the
// virtual point is dL upstream of the reservoir's edge, x = m1·H1 − dL. At x = Le that is
// where the tailwater meets the drain's upstream face, up to rounding.
double sectionXOfSeepageLine(const Form1Fields& f, double x);

}  // namespace veltrane::core
