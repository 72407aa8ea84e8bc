#include "ui/calculate_command.h"

#include <array>
#include <string>

#include "runtime/error.h"
#include "runtime/number_text.h"

namespace veltrane::ui {
namespace {

using core::Form1Fields;
using runtime::Variant;

// The boxes of the ten input fields, read in this order; the first nine are written back in the
// same order. Text11 (the dam's length) is read last and never written: it keeps what the
// engineer typed.
constexpr std::array<std::string_view, 10> kInputBoxes{"Text1", "Text2", "Text3", "Text4", "Text5",
                                                       "Text6", "Text7", "Text8", "Text9", "Text11"};
static_assert(kInputBoxes.size() == core::kInputFields.size());
constexpr std::size_t kWrittenBack = 9;

void check(Status status, std::string_view box, runtime::TextMember member) {
    if (status < 0) runtime::raiseControlCallFailed(status, std::string(box), member);
}

void writeBox(TextBox& box, std::string_view name, const std::u16string& text) {
    check(box.writeText(text), name, runtime::TextMember::Write);
}

}  // namespace

void calculateCommand(TextBoxes& window, Form1Fields& fields) {
    std::u16string text;  // the one text in hand
    for (std::size_t i = 0; i < kInputBoxes.size(); ++i) {
        TextBox& box = window.textBox(kInputBoxes[i]);
        text.clear();
        check(box.readText(text), kInputBoxes[i], runtime::TextMember::Read);
        fields.*core::kInputFields[i] = Variant::fromDouble(runtime::textToDouble(text));
    }

    core::CalculateDischarge(fields);

    // Q goes on screen before any input box is rewritten. Each box is fetched before its text is made.
    TextBox& result = window.textBox("Text10");
    writeBox(result, "Text10", runtime::currencyToText(fields.Q));
    for (std::size_t i = 0; i < kWrittenBack; ++i) {
        TextBox& box = window.textBox(kInputBoxes[i]);
        writeBox(box, kInputBoxes[i], runtime::varToText(fields.*core::kInputFields[i]));
    }
}

}  // namespace veltrane::ui
