// What the page's script calls: the window description, the click of 计算 run by the
// calculate command against the page's own boxes, and the sheet of the case in the boxes.

#include <emscripten.h>

#include <optional>
#include <string>

#include "core/discharge.h"
#include "files/local_date.h"
#include "sheet/calculation_sheet.h"
#include "ui/calculate_command.h"
#include "ui/window_description.h"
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

// The click of Command1; a run-time error that ends it the boxes show in the page's error box.
// Returns whether the command ran to its end.
EMSCRIPTEN_KEEPALIVE int veltrane_calculate() {
    veltrane::web::DomTextBoxes boxes;
    return veltrane::ui::calculateCommand(boxes, fields) ? 1 : 0;
}

// The sheet of the case in the boxes, as the desktop window saves it: the ten boxes read as
// 计算 reads them, none written. UTF-8 HTML, veltrane_answer_size() bytes long; null once a
// run-time error has been shown in the page's error box.
EMSCRIPTEN_KEEPALIVE const char* veltrane_sheet_of_case() {
    veltrane::web::DomTextBoxes boxes;
    const std::optional<veltrane::core::ComputedCase> computed = veltrane::ui::computeCase(boxes);
    if (!computed) return nullptr;
    answer = veltrane::sheet::sheetOfOneCase(*computed, veltrane::ui::kVersionText, veltrane::files::todaysLocalDate());
    return answer.c_str();
}

// The length in bytes of the last text handed to the script.
EMSCRIPTEN_KEEPALIVE double veltrane_answer_size() { return static_cast<double>(answer.size()); }

}  // extern "C"
