// The section the sheet draws, corner by corner.
#include <gtest/gtest.h>

#include "core/dam_section.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::core {
namespace {

using testing::calculated;
using testing::DamInputs;

void expectAt(const SectionPoint& point, double x, double y, const char* what) {
    EXPECT_EQ(point.x, x) << what;
    EXPECT_EQ(point.y, y) << what;
}

TEST(DamSection, WorkedExampleCorners) {
    const DamSection s = damSection(calculated({}));
    expectAt(s.upstreamToe, 0, 0, "upstream toe");
    expectAt(s.crestUpstream, 99, 33, "crest, upstream edge: m1·Hd");
    expectAt(s.crestDownstream, 101, 33, "crest, downstream edge: b further");
    expectAt(s.drainTop, 163.5, 8, "top of the drain: m2·(Hd − h) further");
    expectAt(s.drainUpstreamToe, 151.5, 0, "foot of the drain's face: m·h back");
    expectAt(s.tailwaterAtDrain, 159, 5, "tailwater on the drain's face");
    expectAt(s.reservoirAtFace, 90, 30, "reservoir on the upstream face");
}

// The seepage line's x = 0 is dL upstream of the reservoir's edge, and x = Le lands where
// the tailwater meets the drain's face: Lb is measured between those two points.
TEST(DamSection, SeepageLineSpansLbFromTheReservoirEdge) {
    struct Case {
        const char* name;
        DamInputs in;
    };
    for (const Case& c :
         {Case{"worked example", {}}, Case{"no crest", {.b = 0}}, Case{"tailwater at the foundation", {.H2 = 0}},
          Case{"steep drain face", {.h = 12, .m = 0.25}}}) {
        const Form1Fields f = calculated(c.in);
        const DamSection s = damSection(f);
        EXPECT_EQ(sectionXOfSeepageLine(f, f.dL.toDouble()), s.reservoirAtFace.x) << c.name;
        EXPECT_NEAR(sectionXOfSeepageLine(f, f.Le.toDouble()), s.tailwaterAtDrain.x, 1e-12 * s.drainTop.x) << c.name;
        EXPECT_NEAR(s.tailwaterAtDrain.x - s.reservoirAtFace.x, f.Lb.toDouble(), 1e-12 * s.drainTop.x) << c.name;
        EXPECT_EQ(s.crestDownstream.x - s.crestUpstream.x, c.in.b) << c.name;
    }
}

}  // namespace
}  // namespace veltrane::core
