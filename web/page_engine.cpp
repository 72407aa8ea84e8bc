// What the page's script calls: the window description, the click of 计算 run by the
// calculate command against the page's own boxes, and 计算书: the case read from the boxes on
// the page's thread, its sheet made in the page's worker, since the finite-element check may
// take seconds; 计算书选项's fields and their reading by the batch's readers.

#include <emscripten.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/discharge.h"
#include "core/quantities.h"
#include "ui/calculate_command.h"
#include "ui/sheet_command.h"
#include "ui/sheet_options.h"
#include "ui/window_description.h"
#include "web/dom_text_boxes.h"
#include "web/window_json.h"

namespace {

// The window's fields live as long as the page, as they live as long as the window.
veltrane::core::Form1Fields fields;
// The last text handed to the script; it reads it before its next call.
std::string answer;
// The texts of 计算书选项's fields, in ui::sheetOptionFields() order, as the page last set them.
std::vector<std::string> sheetOptionTexts(veltrane::ui::sheetOptionFields().size());
// The ten numbers of the case last read from the boxes, in core::kInputQuantities order.
std::array<double, veltrane::core::kInputQuantities.size()> caseInputs;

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

// 计算书选项 as the page builds its dialog: UTF-8 JSON (web/window_json.h).
EMSCRIPTEN_KEEPALIVE const char* veltrane_sheet_options() {
    answer = veltrane::web::sheetOptionsJson();
    return answer.c_str();
}

// The text of 计算书选项's field number `field`, kept for the next reading and the next sheet.
EMSCRIPTEN_KEEPALIVE void veltrane_set_sheet_option(int field, const char* text) {
    if (field >= 0 && static_cast<std::size_t>(field) < sheetOptionTexts.size())
        sheetOptionTexts[static_cast<std::size_t>(field)] = text;
}

// The fields' texts read as the batch reads a row's: a JSON array of the reasons, "" for each
// field taken.
EMSCRIPTEN_KEEPALIVE const char* veltrane_sheet_option_reasons() {
    answer = veltrane::web::reasonsJson(veltrane::ui::readSheetOptions(sheetOptionTexts).reasons);
    return answer.c_str();
}

// 计算书's first part, on the page's thread: the ten boxes read as 计算 reads them and the case
// computed, none written. The ten numbers it was computed from (as many Doubles), which the
// worker makes the sheet of; null once a run-time error has been shown in the page's error box.
EMSCRIPTEN_KEEPALIVE const double* veltrane_read_case() {
    veltrane::web::DomTextBoxes boxes;
    const std::optional<veltrane::core::ComputedCase> computed = veltrane::ui::computeCase(boxes);
    if (!computed) return nullptr;
    for (std::size_t i = 0; i < caseInputs.size(); ++i)
        caseInputs[i] = (computed->fields.*veltrane::core::kInputQuantities[i].field).toDouble();
    return caseInputs.data();
}

// 计算书's second part, in the worker: the sheet of the case of these ten numbers with what
// 计算书选项 says (its texts set before, and taken by the page already), as the desktop window
// saves it. 1 when made: the answer is its UTF-8 HTML; 0 when not: the answer says why,
// for the page's error box.
EMSCRIPTEN_KEEPALIVE int veltrane_sheet_of_inputs(double H1, double H2, double Hd, double m1, double m2, double h,
                                                  double m, double b, double k, double L) {
    const std::array<double, veltrane::core::kInputQuantities.size()> inputs{H1, H2, Hd, m1, m2, h, m, b, k, L};
    veltrane::core::Form1Fields fields;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        fields.*veltrane::core::kInputQuantities[i].field = veltrane::runtime::Variant::fromDouble(inputs[i]);
    // The case computed on the page's thread already: this computation completes the same way.
    veltrane::ui::SheetOutcome made = veltrane::ui::makeSheet(
        veltrane::ui::sheetOfCase, veltrane::ui::sheetCase(veltrane::core::computeCase(fields),
                                                           veltrane::ui::readSheetOptions(sheetOptionTexts).options));
    answer = made.failure.empty() ? std::move(made.html) : std::string(made.failure);
    return made.failure.empty() ? 1 : 0;
}

// The last text handed to the script, veltrane_answer_size() bytes of UTF-8.
EMSCRIPTEN_KEEPALIVE const char* veltrane_answer() { return answer.c_str(); }

// The length in bytes of the last text handed to the script.
EMSCRIPTEN_KEEPALIVE double veltrane_answer_size() { return static_cast<double>(answer.size()); }

}  // extern "C"
