#include "web/window_json.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "ui/input_boxes.h"
#include "ui/sheet_options.h"
#include "ui/window_description.h"

namespace veltrane::web {
namespace {

using ui::ControlDescription;
using ui::ControlKind;

// A JSON string; the captions are UTF-8 and go through as they are.
void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendMember(std::string& out, std::string_view name) {
    if (out.back() != '{') out += ',';
    appendString(out, name);
    out += ':';
}

void appendStringMember(std::string& out, std::string_view name, std::string_view value) {
    appendMember(out, name);
    appendString(out, value);
}

void appendNumberMember(std::string& out, std::string_view name, double value) {
    appendMember(out, name);
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", value);
    out += number;
}

std::string_view kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Window:
        return "window";
    case ControlKind::PictureBox:
        return "pictureBox";
    case ControlKind::TextBox:
        return "textBox";
    case ControlKind::CommandButton:
        return "commandButton";
    case ControlKind::Label:
        return "label";
    }
    throw std::logic_error("a control kind without a name");
}

// The system colours the description uses, by the name CSS gives them.
struct SystemColour {
    int index;
    std::string_view css;
};
constexpr SystemColour kSystemColours[] = {
    {ui::kColorInactiveCaptionText, "InactiveCaptionText"},
};

std::string cssColour(ui::OleColor colour) {
    if (ui::isSystemColour(colour)) {
        for (const SystemColour& system : kSystemColours)
            if (system.index == ui::systemColourIndex(colour)) return std::string(system.css);
        throw std::invalid_argument("no CSS colour for system colour " + std::to_string(ui::systemColourIndex(colour)));
    }
    char rgb[8];  // stored as 0x00BBGGRR
    std::snprintf(rgb, sizeof rgb, "#%02x%02x%02x", colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
    return rgb;
}

void appendFont(std::string& out, const ui::FontDescription& font) {
    appendMember(out, "font");
    out += '{';
    appendStringMember(out, "face", font.face);
    appendNumberMember(out, "points", font.points);
    appendNumberMember(out, "weight", font.weight);
    appendStringMember(out, "style", font.italic ? "italic" : "normal");
    std::string decoration;
    if (font.underline) decoration += "underline ";
    if (font.strikeout) decoration += "line-through ";
    appendStringMember(out, "decoration", decoration.empty() ? "none" : decoration.substr(0, decoration.size() - 1));
    out += '}';
}

void appendControl(std::string& out, const ControlDescription& control) {
    const auto description = ui::form1Description();
    out += '{';
    appendStringMember(out, "name", control.name);
    appendStringMember(out, "kind", kindName(control.kind));
    appendStringMember(out, "parent",
                       control.parent < 0 ? "" : description[static_cast<std::size_t>(control.parent)].name);
    appendNumberMember(out, "left", ui::twipsToPixels(control.left));
    appendNumberMember(out, "top", ui::twipsToPixels(control.top));
    appendNumberMember(out, "width", ui::twipsToPixels(control.width));
    appendNumberMember(out, "height", ui::twipsToPixels(control.height));
    appendStringMember(out, "caption", control.caption);
    appendNumberMember(out, "tabIndex", control.tabIndex);
    appendStringMember(out, "align", control.alignment == ui::Alignment::Centre ? "center" : "left");
    if (control.ownFont) appendFont(out, *control.ownFont);
    if (control.foreColour) appendStringMember(out, "colour", cssColour(*control.foreColour));
    if (const auto box = ui::boxOf(control)) appendStringMember(out, "labelledBy", ui::labelOf(*box).name);
    out += '}';
}

}  // namespace

std::string windowDescriptionJson() {
    std::string out = "{";
    appendStringMember(out, "applicationTitle", ui::kApplicationTitle);
    appendStringMember(out, "version", ui::kVersionText);
    appendFont(out, ui::kWindowFont);
    appendNumberMember(out, "fontLineLimit", ui::kWindowFontLineLimit);
    appendMember(out, "window");
    appendControl(out, ui::form1Window());
    appendMember(out, "controls");
    out += '[';
    for (const ControlDescription& control : ui::form1Description().subspan(1)) {
        if (out.back() != '[') out += ',';
        appendControl(out, control);
    }
    out += ']';
    // Where each quantity is typed, in the order a case lists them, and where Q shows.
    appendMember(out, "inputs");
    out += '[';
    for (std::size_t i = 0; i < ui::kInputBoxes.size(); ++i) {
        if (out.back() != '[') out += ',';
        out += '{';
        appendStringMember(out, "quantity", core::kInputQuantities[i].symbol);
        appendStringMember(out, "box", ui::boxName(ui::kInputBoxes[i]));
        out += '}';
    }
    out += ']';
    appendStringMember(out, "dischargeBox", ui::boxName(ui::kDischargeBox));
    out += '}';
    return out;
}

namespace {

// "级别(&G)" as the page shows it: "级别".
std::string_view withoutAccessKey(std::string_view caption) {
    const std::size_t marker = caption.find("(&");
    return marker == std::string_view::npos ? caption : caption.substr(0, marker);
}

}  // namespace

std::string sheetOptionsJson() {
    std::string out = "{";
    appendStringMember(out, "title", ui::kSheetOptionsTitle);
    appendStringMember(out, "intro", ui::kSheetOptionsIntro);
    appendStringMember(out, "ok", withoutAccessKey(ui::kSheetOptionsOk));
    appendStringMember(out, "cancel", withoutAccessKey(ui::kSheetOptionsCancel));
    appendStringMember(out, "clear", withoutAccessKey(ui::kSheetOptionsClear));
    appendMember(out, "fields");
    out += '[';
    for (const ui::SheetOptionField& field : ui::sheetOptionFields()) {
        if (out.back() != '[') out += ',';
        out += '{';
        appendStringMember(out, "symbol", field.symbol);
        appendStringMember(out, "caption", withoutAccessKey(field.caption));
        appendStringMember(out, "unit", field.unit);
        appendStringMember(out, "hint", field.hint);
        appendStringMember(out, "remembered", field.remembered);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string reasonsJson(const std::vector<std::string>& reasons) {
    std::string out = "[";
    for (const std::string& reason : reasons) {
        if (out.size() > 1) out += ',';
        appendString(out, reason);
    }
    out += ']';
    return out;
}

std::string runtimeErrorJson(const runtime::RuntimeError& error) {
    std::string out = "{";
    appendNumberMember(out, "number", error.number());
    appendStringMember(out, "message", error.message());
    appendStringMember(out, "report", error.report());
    out += '}';
    return out;
}

}  // namespace veltrane::web
