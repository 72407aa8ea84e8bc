// The section drawing: the round numbers it is laid out with, and which sections it draws.
// How it looks is checked in a real browser (tools/check-sheet-in-browser).
#include "sheet/section_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sheet/drawing_numbers.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::sheet {
namespace {

using runtime::Variant;
using veltrane::testing::calculated;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RoundNumber {
    double in;
    double out;
};

void expectSame(double seen, double expected, double in) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(seen)) << in << " gives " << seen;
    else
        EXPECT_DOUBLE_EQ(seen, expected) << in;
}

TEST(NiceScale, SmallestRoundScaleAtLeastTheOneNeeded) {
    const RoundNumber table[] = {
        {1495.8333333333333, 1500},  // the worked example: 179.5 m over 120 mm of paper
        {1500, 1500},                // a round scale is kept
        {1, 1},
        {1.2, 1.5},
        {3.3, 4},
        {6.01, 10},  // beyond 6, the next decade
        {0.0451, 0.05},
        {1e-300, 1e-300},
        {8.3e307, 1e308},
        {1.7e308, kInfinity},  // twice 10^308 is beyond the Double range
        // No scale: nothing to draw, or a size a power of ten cannot reach (10^-324 is zero).
        {0, kNaN},
        {-5, kNaN},
        {1e-320, kNaN},
        {kInfinity, kNaN},
        {kNaN, kNaN},
    };
    for (const RoundNumber& row : table) expectSame(niceScale(row.in), row.out, row.in);
}

TEST(NiceBarLength, OneTwoOrFiveTimesAPowerOfTenWithinThirtyMillimetres) {
    const RoundNumber table[] = {
        {1.5, 20},  // the worked example at 1:1500: 45 m would fill 30 mm
        {0.2, 5},  {0.1, 2}, {4, 100}, {100, 2000}, {1e305, 2e306},
    };
    for (const RoundNumber& row : table) expectSame(niceBarLength(row.in), row.out, row.in);
}

TEST(DimensionFigure, MetresToTheCentimetre) {
    const struct {
        double metres;
        const char* figure;
    } table[] = {
        {33, "33"},
        {2.5, "2.5"},
        {12.857142857142858, "12.86"},
        {1.999, "2"},
        {0.01, "0.01"},
        {0, "0"},
        {-0.0, "0"},
        {-0.001, "-0.001"},  // below a centimetre: three significant digits
        {0.0045678, "0.00457"},
        {9999999.996, "10000000"},
        {1e7, "1e+07"},
        {1e-323, "9.88e-324"},
    };
    for (const auto& row : table) EXPECT_EQ(dimensionFigure(row.metres), row.figure) << row.metres;
}

// The worked example with one field set to another value.
core::Form1Fields workedExampleWith(Variant core::Form1Fields::*field, double value) {
    core::Form1Fields f = calculated({});
    f.*field = Variant::fromDouble(value);
    return f;
}

// Only the checks without which there is no section to draw, and sizes without a scale or a
// place on paper, keep the drawing off the sheet; a reservoir over the crest is drawn with
// its warning. What is drawn carries finite numbers only.
struct Drawing {
    const char* name;
    core::Form1Fields fields;
    bool drawable;
};

class SectionDrawing : public ::testing::TestWithParam<Drawing> {};

TEST_P(SectionDrawing, DrawnOrNot) {
    const Drawing& d = GetParam();
    EXPECT_EQ(sectionIsDrawable(d.fields), d.drawable);
    std::string svg;
    appendSectionDrawing(svg, d.fields);
    if (!d.drawable) {
        EXPECT_EQ(svg, "");
        return;
    }
    EXPECT_TRUE(svg.starts_with("<svg ") && svg.ends_with("</svg>\n")) << svg;
    for (const char* notFinite : {"inf", "nan"}) EXPECT_EQ(svg.find(notFinite), std::string::npos) << notFinite;
}

using F = core::Form1Fields;

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionDrawing,
    ::testing::Values(
        Drawing{"WorkedExample", calculated({}), true},
        Drawing{"ReservoirOverTheCrest", workedExampleWith(&F::H1, 40), true},
        Drawing{"TailwaterOverTheDrain", workedExampleWith(&F::H2, 9), true},
        Drawing{"NoSeepageLength", workedExampleWith(&F::Lb, 0), false},
        Drawing{"VerticalDrainFace", workedExampleWith(&F::m, 0), false},
        Drawing{"FlatDam", workedExampleWith(&F::Hd, 0), false},
        // m·h lies beyond the Double range although m·(h − H2) in Lb did not.
        Drawing{"DrainFootBeyondRange", workedExampleWith(&F::m, 5e307), false},
        Drawing{"LengthBeyondRange", workedExampleWith(&F::L, kInfinity), false},
        // Every length a few subnormal steps: no power of ten is that small.
        Drawing{
            "SubnormalSection",
            calculated(
                {.H1 = 1e-323, .H2 = 0, .Hd = 1.5e-323, .m1 = 1, .m2 = 1, .h = 5e-324, .m = 1, .b = 0, .k = 1, .L = 1}),
            false},
        Drawing{"CrestOf1e307Metres", workedExampleWith(&F::b, 1e307), true},
        // 1:10^311 is beyond the Double range.
        Drawing{"CrestOf1e308Metres", workedExampleWith(&F::b, 1e308), false}),
    [](const ::testing::TestParamInfo<Drawing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltrane::sheet
