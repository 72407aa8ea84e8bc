#include "web/dom_text_boxes.h"

#include <emscripten.h>

#include "ui/window_description.h"

namespace veltrane::web {
namespace {

// The number of UTF-16 code units in the box's value, or -1 where the page has no such box.
EM_JS(int, domTextLength, (const char* id), {
    const box = document.getElementById(UTF8ToString(id));
    return box && typeof box.value == "string" ? box.value.length : -1;
});

// Copies the box's value into out, which has room for domTextLength(id) code units; false
// where the value's length is no longer what was asked for.
EM_JS(int, domCopyText, (const char* id, char16_t* out, int length), {
    const value = document.getElementById(UTF8ToString(id)).value;
    if (value.length != length) return 0;
    const first = out >> 1;
    for (let i = 0; i < length; ++i) HEAPU16[first + i] = value.charCodeAt(i);
    return 1;
});

// Replaces the box's value; -1 where the page has no such box.
EM_JS(int, domWriteText, (const char* id, const char16_t* text, int length), {
    const box = document.getElementById(UTF8ToString(id));
    if (!box || typeof box.value != "string") return -1;
    const first = text >> 1;
    // In slices: a whole long text as arguments of one call would overflow the stack.
    const slices = [];
    for (let i = 0; i < length; i += 8192)
        slices.push(String.fromCharCode.apply(null, HEAPU16.subarray(first + i, first + Math.min(length, i + 8192))));
    box.value = slices.join("");
    return 0;
});

}  // namespace

DomTextBoxes::DomTextBoxes() {
    for (std::size_t i = 0; i < ui::kBoxCount; ++i) boxes_[i].id = ui::boxName(static_cast<ui::Box>(i));
}

ui::TextBox& DomTextBoxes::textBox(ui::Box box) { return boxes_[ui::indexOf(box)]; }

ui::Status DomTextBoxes::DomTextBox::readText(std::u16string& text) {
    const int length = domTextLength(id.c_str());
    if (length < 0) return ui::kFailed;
    text.resize(static_cast<std::size_t>(length));
    return domCopyText(id.c_str(), text.data(), length) ? ui::kOk : ui::kFailed;
}

ui::Status DomTextBoxes::DomTextBox::writeText(std::u16string_view text) {
    return domWriteText(id.c_str(), text.data(), static_cast<int>(text.size())) < 0 ? ui::kFailed : ui::kOk;
}

}  // namespace veltrane::web
