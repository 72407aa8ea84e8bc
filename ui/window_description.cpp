#include "ui/window_description.h"

#include <cmath>
#include <utility>

namespace veltrane::ui {
namespace {

constexpr FontDescription kTitleFont{"宋体", 14.25, 700, kGb2312Charset};
constexpr OleColor kInactiveCaptionText = kSystemColourFlag | kColorInactiveCaptionText;

using K = ControlKind;
constexpr auto C = Alignment::Centre;

// clang-format off
constexpr std::array<ControlDescription, kControlCount + 1> kForm1{{
    // No. name       kind                parent left  top   width  height caption                                  tab
    {0,  "Form1",    K::Window,          -1,     0,    0, 10530, 7380, "堆石棱体排水土石坝Veltrane程序",        -1},
    {1,  "Picture1", K::PictureBox,       0,     0,    0, 10575, 7455, "",                                      0},
    {2,  "Text11",   K::TextBox,          1,  7200, 4200,   975,  375, "",                                     24},
    {3,  "Text1",    K::TextBox,          1,  2400, 1560,   975,  375, "",                                     17},
    {4,  "Text2",    K::TextBox,          1,  2400, 2160,   975,  375, "",                                     16},
    {5,  "Text3",    K::TextBox,          1,  2400, 2880,   975,  375, "",                                     15},
    {6,  "Text4",    K::TextBox,          1,  2400, 3600,   975,  375, "",                                     14},
    {7,  "Text5",    K::TextBox,          1,  2400, 4200,   975,  375, "",                                     13},
    {8,  "Command1", K::CommandButton,    1,   960, 5640,  2055,  495, "计算",                                  10},
    {9,  "Text10",   K::TextBox,          1,  6720, 5640,  2055,  495, "",                                      9},
    {10, "Text9",    K::TextBox,          1,  7200, 3600,   975,  375, "",                                      7},
    {11, "Text8",    K::TextBox,          1,  7200, 2880,   975,  375, "",                                      6},
    {12, "Text7",    K::TextBox,          1,  7200, 2160,   975,  375, "",                                      5},
    {13, "Text6",    K::TextBox,          1,  7200, 1560,   975,  375, "",                                      4},
    {14, "Label12",  K::Label,            1,  5280, 4200,  1335,  375, "坝体总长L",                            23, nullptr, {}, C},
    {15, "Label1",   K::Label,            1,   960, 1560,   975,  375, "上游水深H1",                           22, nullptr, {}, C},
    {16, "Label2",   K::Label,            1,   960, 2160,   975,  375, "下游水深H2",                           21, nullptr, {}, C},
    {17, "Label3",   K::Label,            1,   960, 2880,   975,  375, "坝高Hd",                               20, nullptr, {}, C},
    {18, "Label4",   K::Label,            1,   960, 3600,   975,  375, "上游坝坡m1",                           19, nullptr, {}, C},
    {19, "Label5",   K::Label,            1,   960, 4200,   975,  375, "下游坝坡m2",                           18, nullptr, {}, C},
    // The title: its own font and colour, and no alignment setting of its own.
    {20, "Label11",  K::Label,            1,  2640,  360,  4935,  375, "堆石棱体排水土石坝Veltrane程序 ",       12, &kTitleFont, kInactiveCaptionText},
    {21, "Label9",   K::Label,            1,  3840, 5640,  2055,  495, "渗流量 Q 10^(-8)m^3/s",                11, nullptr, {}, C},
    {22, "Label10",  K::Label,            1,  5280, 3600,  1335,  375, "k*10^(-8) m/s",                         8, nullptr, {}, C},
    {23, "Label8",   K::Label,            1,  5280, 2880,  1335,  375, "坝顶宽度b",                             3, nullptr, {}, C},
    {24, "Label7",   K::Label,            1,  5280, 2160,  1335,  375, "堆石棱体排水体上游坡度m",               2, nullptr, {}, C},
    {25, "Label6",   K::Label,            1,  5280, 1560,  1335,  375, "堆石棱体排水高h",                       1, nullptr, {}, C},
}};
// clang-format on

// Each box's control and the label beside it, by creation number, in Box order.
struct BoxControls {
    int box;
    int label;
};
constexpr std::array<BoxControls, kBoxCount> kBoxControls{{
    {3, 15},   // Text1, Label1
    {4, 16},   // Text2, Label2
    {5, 17},   // Text3, Label3
    {6, 18},   // Text4, Label4
    {7, 19},   // Text5, Label5
    {13, 25},  // Text6, Label6
    {12, 24},  // Text7, Label7
    {11, 23},  // Text8, Label8
    {10, 22},  // Text9, Label10
    {9, 21},   // Text10, Label9
    {2, 14},   // Text11, Label12
}};

// Box::Text7 is the control named Text7: "Text" and the box's number, counting from 1.
constexpr bool namedAfter(std::string_view name, std::size_t boxIndex) {
    if (!name.starts_with("Text") || name.size() == 4) return false;
    std::size_t number = 0;
    for (char digit : name.substr(4)) {
        if (digit < '0' || digit > '9') return false;
        number = number * 10 + static_cast<std::size_t>(digit - '0');
    }
    return number == boxIndex + 1;
}

constexpr bool boxControlsMatchTheDescription() {
    std::size_t textBoxes = 0;
    for (const ControlDescription& control : kForm1) textBoxes += control.kind == K::TextBox ? 1 : 0;
    if (textBoxes != kBoxCount) return false;
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        const ControlDescription& box = kForm1[static_cast<std::size_t>(kBoxControls[i].box)];
        const ControlDescription& label = kForm1[static_cast<std::size_t>(kBoxControls[i].label)];
        if (box.kind != K::TextBox || !namedAfter(box.name, i) || label.kind != K::Label) return false;
    }
    return true;
}
static_assert(boxControlsMatchTheDescription());

}  // namespace

std::span<const ControlDescription> form1Description() { return kForm1; }

const ControlDescription& form1Window() { return kForm1[0]; }

const ControlDescription* findControl(std::string_view name) {
    for (const ControlDescription& control : kForm1)
        if (control.name == name) return &control;
    return nullptr;
}

const ControlDescription& controlOf(Box box) {
    return kForm1[static_cast<std::size_t>(kBoxControls[indexOf(box)].box)];
}

std::string_view boxName(Box box) { return controlOf(box).name; }

const ControlDescription& labelOf(Box box) {
    return kForm1[static_cast<std::size_t>(kBoxControls[indexOf(box)].label)];
}

std::optional<Box> boxOf(const ControlDescription& control) {
    for (std::size_t i = 0; i < kBoxCount; ++i)
        if (kBoxControls[i].box == control.number) return static_cast<Box>(i);
    return std::nullopt;
}

int twipsToPixels(int twips, double dotsPerInch) { return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0)); }

}  // namespace veltrane::ui
