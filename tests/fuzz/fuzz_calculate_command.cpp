// A whole click of 计算 on ten arbitrary texts: it ends normally or with a run-time error,
// and after a normal end the boxes show exactly the numbers the fields hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/quantities.h"
#include "runtime/currency.h"
#include "runtime/error.h"
#include "runtime/number_text.h"
#include "tests/support/scripted_window.h"
#include "ui/calculate_command.h"
#include "ui/input_boxes.h"

using namespace veltrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Ten texts of UTF-16 code units, separated by the code unit 0xFFFF.
    std::vector<std::u16string> texts(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == 0xFFFF) {
            if (texts.size() == 10) break;
            texts.emplace_back();
        } else {
            texts.back() += unit;
        }
    }
    texts.resize(10);

    ui::testing::ScriptedWindow window;
    window.type(texts);
    core::Form1Fields fields;
    if (!ui::calculateCommand(window, fields)) {
        if (window.shownErrors.size() != 1) std::abort();
        const int number = window.shownErrors.front().number();
        if (number != runtime::kOverflow && number != runtime::kDivisionByZero) std::abort();
        return 0;
    }
    if (window.text(ui::kDischargeBox) != runtime::currencyToText(fields.Q)) std::abort();
    // Each input box shows the number its field holds; the length box what was typed.
    for (std::size_t i = 0; i < core::kInputQuantities.size(); ++i) {
        const std::u16string& shown = window.text(ui::kInputBoxes[i]);
        const double field = (fields.*core::kInputQuantities[i].field).toDouble();
        if (ui::kInputBoxes[i] == ui::kKeptAsTyped ? shown != texts[i] : runtime::textToDouble(shown) != field)
            std::abort();
    }
    return 0;
}
