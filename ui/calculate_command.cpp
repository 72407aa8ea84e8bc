#include "ui/calculate_command.h"

#include <string>

#include "core/quantities.h"
#include "runtime/error.h"
#include "runtime/number_text.h"
#include "ui/input_boxes.h"
#include "ui/window_description.h"

namespace veltrane::ui {
namespace {

using core::Form1Fields;
using core::kInputQuantities;
using runtime::Variant;

void check(Status status, Box box, runtime::TextMember member) {
    if (status < 0) runtime::raiseControlCallFailed(status, std::string(boxName(box)), member);
}

void writeBox(TextBox& box, Box name, const std::u16string& text) {
    check(box.writeText(text), name, runtime::TextMember::Write);
}

void readInputs(TextBoxes& window, Form1Fields& fields) {
    std::u16string text;  // the one text in hand
    for (std::size_t i = 0; i < kInputQuantities.size(); ++i) {
        TextBox& box = window.textBox(kInputBoxes[i]);
        text.clear();
        check(box.readText(text), kInputBoxes[i], runtime::TextMember::Read);
        fields.*kInputQuantities[i].field = Variant::fromDouble(runtime::textToDouble(text));
    }
}

void writeResults(TextBoxes& window, const Form1Fields& fields) {
    // Q goes on screen before any input box is rewritten, the inputs then in reading order.
    // Each box is fetched before its text is made.
    TextBox& result = window.textBox(kDischargeBox);
    writeBox(result, kDischargeBox, runtime::currencyToText(fields.Q));
    for (std::size_t i = 0; i < kInputQuantities.size(); ++i) {
        if (kInputBoxes[i] == kKeptAsTyped) continue;
        TextBox& box = window.textBox(kInputBoxes[i]);
        writeBox(box, kInputBoxes[i], runtime::varToText(fields.*kInputQuantities[i].field));
    }
}

// Runs the steps of a command; a run-time error that ends them is shown by the window.
// True when they ran to their end.
template <class Steps>
bool runShowingErrors(TextBoxes& window, Steps steps) {
    try {
        steps();
        return true;
    } catch (const runtime::RuntimeError& error) {
        window.showRuntimeError(error);
        return false;
    }
}

}  // namespace

bool calculateCommand(TextBoxes& window, Form1Fields& fields) {
    return runShowingErrors(window, [&] {
        readInputs(window, fields);
        core::CalculateDischarge(fields);
        writeResults(window, fields);
    });
}

std::optional<core::ComputedCase> computeCase(TextBoxes& window) {
    core::ComputedCase computed;
    if (!runShowingErrors(window, [&] {
            readInputs(window, computed.fields);
            core::computeCase(computed);
        }))
        return std::nullopt;
    return computed;
}

}  // namespace veltrane::ui
