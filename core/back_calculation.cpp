#include "core/back_calculation.h"

#include <limits>

#include "core/seepage.h"
#include "core/seepage_line_geometry.h"

namespace veltrane::core {

double dischargeLitresPerSecond(runtime::Currency Q) { return static_cast<double>(Q.tenThousandths) / 1e9; }

double litresPerSecondOf(double discharge) { return discharge / 1e5; }

double backCalculatedK(double k, double measured, double computed) { return k * (measured / computed); }

double sectionEnd(const Form1Fields& completed) { return damSection(completed).drainTop.x; }

double surfaceHeightAt(const Form1Fields& completed, double x) {
    const DamSection s = damSection(completed);
    if (x < s.crestUpstream.x) return s.crestUpstream.y * (x / s.crestUpstream.x);
    if (x <= s.crestDownstream.x) return s.crestDownstream.y;
    const double m2 = completed.m2.toDouble();
    return s.crestDownstream.y - (x - s.crestDownstream.x) / m2;
}

ReadingPlace readingPlace(const Form1Fields& completed, double x, double height) {
    if (height < 0.0) return ReadingPlace::BelowFoundation;
    if (height > surfaceHeightAt(completed, x)) return ReadingPlace::AboveSurface;
    const DamSection s = damSection(completed);
    const double drainFace = s.drainUpstreamToe.x + completed.m.toDouble() * height;
    if (height <= s.drainTop.y && x > drainFace) return ReadingPlace::Drain;
    return ReadingPlace::Fill;
}

double formulaLevelAt(const Form1Fields& completed, double x) {
    const double H1 = completed.H1.toDouble();
    if (x <= completed.m1.toDouble() * H1) return H1;
    const DrainFaceIntersection end = drainFaceIntersection(completed);
    const double lineX = x - sectionXOfSeepageLine(completed, 0.0);
    if (end.error != GeometryError::None || lineX > end.x) return std::numeric_limits<double>::quiet_NaN();
    return seepageLineHeight(completed, lineX);
}

}  // namespace veltrane::core
