// The section drawing: the round numbers it is laid out with, and which sections it draws.
// How it looks is checked in a real browser (tools/check-sheet-in-browser); where two of its
// texts stand is read here from the figure's own coordinates.
#include "sheet/section_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <regex>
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

// A text of the drawing as the reader sees it: the box it covers on paper, in millimetres,
// with figures and Latin letters 1.35 mm wide and Chinese 2.5 mm, as the drawing's text size
// sets them, 2.5 mm high over the baseline and 1.1 mm under it for the subscripts.
struct TextBox {
    double left, top, right, bottom;
    bool meets(const TextBox& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

double runOf(const std::string& markup) {
    const std::string shown = std::regex_replace(markup, std::regex("<[^>]*>"), "");
    double run = 0;
    for (const unsigned char c : shown)
        if (c < 0x80)
            run += 1.35;
        else if (c >= 0xE0)
            run += 2.5;  // the lead byte of a three-byte character
    return run;
}

// The boxes of the texts of the class whose shown text starts as `start` does.
std::vector<TextBox> textBoxes(const std::string& svg, const std::string& cssClass, const std::string& start) {
    std::vector<TextBox> boxes;
    static const std::regex text(
        R"re(<text x="([-0-9.e]+)" y="([-0-9.e]+)"( text-anchor="(middle|end)")?( transform="rotate\(-90[^"]*")? )re"
        R"re(class="([^"]*)">(.*?)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const std::string content = m[7];
        if (m[6] != cssClass || !std::regex_replace(content, std::regex("<[^>]*>"), "").starts_with(start)) continue;
        const double x = std::stod(m[1]), y = std::stod(m[2]), run = runOf(content);
        const double before = m[4] == "middle" ? run / 2 : m[4] == "end" ? run : 0;
        if (m[5].matched)
            boxes.push_back({x - 2.5, y - run + before, x + 1.1, y + before});
        else
            boxes.push_back({x - before, y - 2.5, x - before + run, y + 1.1});
    }
    return boxes;
}

// The first of them.
std::optional<TextBox> textBox(const std::string& svg, const std::string& cssClass, const std::string& start) {
    const std::vector<TextBox> boxes = textBoxes(svg, cssClass, start);
    return boxes.empty() ? std::nullopt : std::optional(boxes.front());
}

std::optional<TextBox> dimensionText(const std::string& svg, const std::string& start) {
    return textBox(svg, "dim-text", start);
}

// The figure of the line's height at x = Le stands clear of the figures of h and H2, also
// where these stand above their lines: a low drain, little or no tailwater.
struct Labelled {
    const char* name;
    veltrane::testing::DamInputs inputs;
};

class HeightAtLeLabel : public ::testing::TestWithParam<Labelled> {};

TEST_P(HeightAtLeLabel, ClearOfTheFiguresOfHAndH2) {
    std::string svg;
    appendSectionDrawing(svg, calculated(GetParam().inputs));
    const std::optional<TextBox> label = dimensionText(svg, "x = Le");
    ASSERT_TRUE(label) << svg;
    for (const char* figure : {"h = ", "H2 = "}) {
        const std::optional<TextBox> box = dimensionText(svg, figure);
        ASSERT_TRUE(box) << figure;
        EXPECT_FALSE(label->meets(*box)) << figure << " under the label at y " << label->bottom << ", its top at "
                                         << box->top;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeightAtLeLabel,
    ::testing::Values(Labelled{"WorkedExample", {}}, Labelled{"NoTailwater", {.H2 = 0}},
                      Labelled{"LowDamTallDrain",
                               {.H1 = 7.37, .H2 = 1.6, .Hd = 8, .m1 = 3.5, .m2 = 1.5, .h = 3.2, .m = 1.25, .b = 4}},
                      Labelled{"ShallowTailwater",
                               {.H1 = 6.41, .H2 = 0.6, .Hd = 8, .m1 = 3.5, .m2 = 2.5, .h = 2, .m = 1.25, .b = 10}}),
    [](const ::testing::TestParamInfo<Labelled>& info) { return std::string(info.param.name); });

// The figures of the water depths and the elevations of the water levels, on a section whose
// foundation lies at ▽52.30: H1's figure, where its line is too short for it (a low dam drawn
// small beside its length, H1 with decimals), stands inside the drawing, clear of Hd's figure
// and of the reservoir's elevation above the water; the tailwater's elevation stands clear of
// H2's figure, which stands above a short line.
class WaterFigures : public ::testing::TestWithParam<Labelled> {};

TEST_P(WaterFigures, StandInsideTheDrawingClearOfTheElevations) {
    constexpr double kFoundation = 52.3;
    core::CaseOptions withElevations;
    withElevations.foundationElevation = kFoundation;
    const veltrane::testing::DamInputs& in = GetParam().inputs;
    std::string svg;
    appendSectionDrawing(svg, calculated(in), withElevations);
    char tailwater[32];
    std::snprintf(tailwater, sizeof tailwater, "▽%.2f", kFoundation + in.H2);
    const std::optional<TextBox> h1 = dimensionText(svg, "H1 = ");
    const std::optional<TextBox> hd = dimensionText(svg, "Hd = ");
    const std::optional<TextBox> h2 = dimensionText(svg, "H2 = ");
    const std::optional<TextBox> reservoirLevel = textBox(svg, "note", "▽");
    const std::optional<TextBox> tailwaterLevel = textBox(svg, "note", tailwater);
    ASSERT_TRUE(h1 && hd && h2 && reservoirLevel && tailwaterLevel) << svg;
    EXPECT_GE(h1->top, 0);
    EXPECT_FALSE(h1->meets(*hd));
    EXPECT_FALSE(h1->meets(*reservoirLevel))
        << "H1's figure from " << h1->top << " to " << h1->bottom << ", the elevation from " << reservoirLevel->top
        << " to " << reservoirLevel->bottom;
    EXPECT_FALSE(h2->meets(*tailwaterLevel))
        << "H2's figure from " << h2->left << " to " << h2->right << ", the elevation from " << tailwaterLevel->left
        << " to " << tailwaterLevel->right;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaterFigures,
    ::testing::Values(Labelled{"WorkedExample", {}},
                      Labelled{"LowDamTallDrain",
                               {.H1 = 7.37, .H2 = 1.6, .Hd = 8, .m1 = 3.5, .m2 = 1.5, .h = 3.2, .m = 1.25, .b = 4}},
                      Labelled{"LowDamWithDecimals",
                               {.H1 = 12.98, .H2 = 1.2, .Hd = 14, .m1 = 3, .m2 = 2.5, .h = 3, .m = 1.5, .b = 6}}),
    [](const ::testing::TestParamInfo<Labelled>& info) { return std::string(info.param.name); });

// The 示意 labels of the seepage line's sketches stand below the crest line and clear of the
// drain top's elevation: on the worked example, a dam with little freeboard, and a small drain
// whose line meets its face just under its top.
class SketchLabels : public ::testing::TestWithParam<Labelled> {};

TEST_P(SketchLabels, ClearOfTheCrestAndTheDrainTopsElevation) {
    const veltrane::testing::DamInputs& in = GetParam().inputs;
    core::CaseOptions withElevations;
    withElevations.foundationElevation = 100;
    std::string svg;
    appendSectionDrawing(svg, calculated(in), withElevations);
    char crest[32], drainTop[32];
    std::snprintf(crest, sizeof crest, "▽%.2f", 100 + in.Hd);
    std::snprintf(drainTop, sizeof drainTop, "▽%.2f", 100 + in.h);
    const std::optional<TextBox> crestLevel = textBox(svg, "note", crest);
    const std::optional<TextBox> drainTopLevel = textBox(svg, "note", drainTop);
    ASSERT_TRUE(crestLevel && drainTopLevel) << svg;
    // The crest's elevation stands 0.8 mm over the crest line on its baseline.
    const double crestLine = crestLevel->bottom - 1.1 + 0.8;
    const std::vector<TextBox> labels = textBoxes(svg, "note seepage-note", "示意");
    ASSERT_EQ(labels.size(), 2u) << svg;
    for (const TextBox& label : labels) {
        EXPECT_GT(label.top, crestLine) << "a label from " << label.top << " under the crest line at " << crestLine;
        EXPECT_FALSE(label.meets(*drainTopLevel)) << "a label at " << label.left << ", " << label.top;
        EXPECT_FALSE(label.meets(*crestLevel));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SketchLabels,
    ::testing::Values(Labelled{"WorkedExample", {}}, Labelled{"LittleFreeboard", {.H1 = 32.6}},
                      Labelled{"SmallDrain", {.H2 = 1, .h = 2.2, .m = 1.5}},
                      Labelled{"LowDamTallDrain",
                               {.H1 = 7.37, .H2 = 1.6, .Hd = 8, .m1 = 3.5, .m2 = 1.5, .h = 3.2, .m = 1.25, .b = 4}}),
    [](const ::testing::TestParamInfo<Labelled>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltrane::sheet
