#pragma once
// The main window as data: Form1 and its 25 controls in creation order, with positions and
// sizes in twips (1/1440 inch; 15 twips a pixel at 96 dpi). Both front ends build from this;
// nothing here knows a toolkit. Captions are UTF-8.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ui/text_boxes.h"
#include "veltrane/version.h"

namespace veltrane::ui {

enum class ControlKind { Window, PictureBox, TextBox, CommandButton, Label };

struct FontDescription {
    std::string_view face;  // UTF-8
    double points;
    int weight;   // 400 regular, 700 bold
    int charset;  // 134: GB2312
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

inline constexpr int kGb2312Charset = 134;
// The window's font, which every control but the title uses. The description names none;
// this one keeps a line within 12 pixels, so Label7's two lines fit its 25-pixel height.
inline constexpr FontDescription kWindowFont{"宋体", 9.0, 400, kGb2312Charset};
// Where 宋体 is missing, a stand-in is made smaller until its lines are at most this tall (at 96 dpi).
inline constexpr int kWindowFontLineLimit = 12;

// A colour setting as stored: an RGB value, or 0x80000000 plus a system colour index.
using OleColor = std::uint32_t;
inline constexpr OleColor kSystemColourFlag = 0x80000000u;
inline constexpr bool isSystemColour(OleColor c) { return (c & kSystemColourFlag) != 0; }
inline constexpr int systemColourIndex(OleColor c) { return static_cast<int>(c & 0xFFu); }
inline constexpr int kColorInactiveCaptionText = 19;

enum class Alignment { Left, Centre };

struct ControlDescription {
    int number;  // 0 the window, 1..25 the controls in creation order
    std::string_view name;
    ControlKind kind;
    int parent;                                         // number of the parent, -1 for the window
    int left, top, width, height;                       // twips; the window's width and height are its client area
    std::string_view caption;                           // empty where the kind shows none
    int tabIndex;                                       // -1 for the window
    const FontDescription* ownFont = nullptr;           // nullptr: the window's font
    std::optional<OleColor> foreColour = std::nullopt;  // caption colour; nullopt: the kind's standard
    Alignment alignment = Alignment::Left;
};

inline constexpr int kTwipsPerPixelAt96Dpi = 15;
inline constexpr int kControlCount = 25;

// Form1 first, then the 25 controls in creation order.
std::span<const ControlDescription> form1Description();
const ControlDescription& form1Window();
const ControlDescription* findControl(std::string_view name);

// A text box's control, its name (Text7 for Box::Text7), and the label that names it on
// screen (Text9's is Label10), which is also the box's accessible name.
const ControlDescription& controlOf(Box box);
std::string_view boxName(Box box);
const ControlDescription& labelOf(Box box);
// The box a control is; nullopt for a control that is no text box.
std::optional<Box> boxOf(const ControlDescription& control);

// Twips to pixels at the given dots per inch (96: 15 twips a pixel), rounded to nearest.
int twipsToPixels(int twips, double dotsPerInch = 96.0);

// The application's names and version, as the window's owner and the executable's version
// block hold them.
inline constexpr std::string_view kApplicationTitle = "Veltrane";
inline constexpr std::string_view kInternalName = "Veltrane程序1.1版本";
using veltrane::kVersionText;

}  // namespace veltrane::ui
