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
// The last text handed to the script; it reads it before its next call.
std::string answer;

}  // namespace

extern "C" {

// UTF-8 JSON (web/window_json.h).
EMSCRIPTEN_KEEPALIVE const char* veltrane_window_description() {
    answer = veltrane::web::windowDescriptionJson();
    return answer.c_str();
}

// The click of Command1: nullptr when the command ran to its end, else the run-time error
// that ended it, as JSON.
EMSCRIPTEN_KEEPALIVE const char* veltrane_calculate() {
    veltrane::web::DomTextBoxes boxes;
    try {
        veltrane::ui::calculateCommand(boxes, fields);
        return nullptr;
    } catch (const veltrane::runtime::RuntimeError& error) {
        answer = veltrane::web::runtimeErrorJson(error);
        return answer.c_str();
    }
}

}  // extern "C"
