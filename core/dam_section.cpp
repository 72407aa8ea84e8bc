#include "core/dam_section.h"

namespace veltrane::core {

DamSection damSection(const Form1Fields& f) {
    const double H1 = f.H1.toDouble(), H2 = f.H2.toDouble(), Hd = f.Hd.toDouble();
    const double m1 = f.m1.toDouble(), m2 = f.m2.toDouble(), h = f.h.toDouble(), m = f.m.toDouble();
    const double b = f.b.toDouble();

    const double crestStart = m1 * Hd;
    const double crestEnd = crestStart + b;
    const double xP = crestEnd + m2 * (Hd - h);
    return {
        .upstreamToe = {0.0, 0.0},
        .crestUpstream = {crestStart, Hd},
        .crestDownstream = {crestEnd, Hd},
        .drainTop = {xP, h},
        .drainUpstreamToe = {xP - m * h, 0.0},
        .tailwaterAtDrain = {xP - m * (h - H2), H2},
        .reservoirAtFace = {m1 * H1, H1},
    };
}

double sectionXOfSeepageLine(const Form1Fields& f, double x) {
    const double virtualPoint = f.m1.toDouble() * f.H1.toDouble() - f.dL.toDouble();
    return virtualPoint + x;
}

}  // namespace veltrane::core
