#include "ui/calculate_command.h"

#include <array>
#include <string>

#include "runtime/error.h"
#include "runtime/number_text.h"

namespace veltrane::ui {
namespace {

using core::Form1Fields;
using runtime::Variant;

struct InputBox {
    std::string_view box;
    Variant Form1Fields::*field;
};

// Read in this order; the first nine are written back in the same order. Text11 (the
// dam's length) is read last and never written: it keeps what the engineer typed.
constexpr std::array<InputBox, 10> kInputs{{
    {"Text1", &Form1Fields::H1},
    {"Text2", &Form1Fields::H2},
    {"Text3", &Form1Fields::Hd},
    {"Text4", &Form1Fields::m1},
    {"Text5", &Form1Fields::m2},
    {"Text6", &Form1Fields::h},
    {"Text7", &Form1Fields::m},
    {"Text8", &Form1Fields::b},
    {"Text9", &Form1Fields::k},
    {"Text11", &Form1Fields::L},
}};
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
    for (const InputBox& input : kInputs) {
        TextBox& box = window.textBox(input.box);
        text.clear();
        check(box.readText(text), input.box, runtime::TextMember::Read);
        fields.*input.field = Variant::fromDouble(runtime::textToDouble(text));
    }

    core::CalculateDischarge(fields);

    // Q goes on screen before any input box is rewritten. Each box is fetched before its text is made.
    TextBox& result = window.textBox("Text10");
    writeBox(result, "Text10", runtime::currencyToText(fields.Q));
    for (std::size_t i = 0; i < kWrittenBack; ++i) {
        TextBox& box = window.textBox(kInputs[i].box);
        writeBox(box, kInputs[i].box, runtime::varToText(fields.*kInputs[i].field));
    }
}

}  // namespace veltrane::ui
