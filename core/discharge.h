#pragma once
// Seepage discharge through an earth-rock dam with a rock-fill prism drain at its toe.
//
//   Lb = ((m1·(Hd − H1) + b) + m2·(Hd − h)) − m·(h − H2)
//   dL = (m1·H1) ÷ (1 + 2·m1)
//   Le = Lb + dL
//   a0 = √(Le² + (H1 − H2)²) − Le
//   Q  = ((L·k)·(H1² − (H2 + a0)²)) ÷ (2·Le), kept to four decimals
//
// Evaluated in exactly this grouping, one rounded Double operation at a time (34 steps),
// each derived field stored the moment it is complete. A failing step raises a run-time
// error and leaves every later field as it was.

#include "runtime/currency.h"
#include "runtime/variant.h"

namespace veltrane::core {

using runtime::Currency;
using runtime::Variant;

// The numbers of the main window, in the window's own order; core/quantities.h says which
// ten of them an engineer gives.
struct Form1Fields {
    Variant H1, H2, Hd, m1, m2, h, m;  // water depths, dam height, slopes, drain prism
    Variant b;                         // crest width of the dam
    Variant Lb, dL, Le;                // seepage lengths
    Variant k;                         // permeability, 10^-8 m/s
    Variant a0;                        // the line at x = Le above the tailwater
    Variant L;                         // total length of the dam
    Currency Q;                        // discharge of the whole dam, 10^-8 m^3/s
};

void CalculateDischarge(Form1Fields& fields);

}  // namespace veltrane::core
