// What the page's script calls: the window description, and the click of 计算 run by the
// calculate command against the page's own boxes.

#include <emscripten.h>

#include <string>

#include "core/discharge.h"
#include "ui/calculate_command.h"
#include "web/dom_text_boxes.h"
#include "web/window_json.h"

namespace {

// The window's fields live as long as the page, as they live as long as the window.
veltrane::core::Form1Fields fields;
// The last description handed to the script; it reads it before its next call.
std::string answer;

}  // namespace

extern "C" {

// UTF-8 JSON (web/window_json.h).
EMSCRIPTEN_KEEPALIVE const char* veltrane_window_description() {
    answer = veltrane::web::windowDescriptionJson();
    return answer.c_str();
}

// The click of Command1; a run-time error that ends it the boxes show in the page's error box.
// Returns whether the command ran to its end.
EMSCRIPTEN_KEEPALIVE int veltrane_calculate() {
    veltrane::web::DomTextBoxes boxes;
    return veltrane::ui::calculateCommand(boxes, fields) ? 1 : 0;
}

}  // extern "C"
