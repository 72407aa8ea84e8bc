#pragma once
// A window of eleven text boxes held in memory, for driving the calculate command: it logs
// every fetch, read and write, can make any one read or write fail, and keeps every run-time
// error it was asked to show.

#include <array>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "ui/text_boxes.h"

namespace veltrane::ui::testing {

class ScriptedWindow : public TextBoxes {
public:
    ScriptedWindow();

    TextBox& textBox(Box box) override;
    void showRuntimeError(const runtime::RuntimeError& error) override { shownErrors.push_back(error); }

    std::u16string& text(Box box) { return boxes_[indexOf(box)].text; }
    // Types the ten inputs into their boxes, in core::kInputQuantities order.
    void type(const std::vector<std::u16string>& inputs);
    void failReadOf(Box box) { boxes_[indexOf(box)].failRead = true; }
    void failWriteOf(Box box) { boxes_[indexOf(box)].failWrite = true; }

    // "get Text1", "read Text1", "write Text10", ... in the order they happened.
    std::vector<std::string> log;
    // The errors shown, in order; the boxes' log does not list them.
    std::vector<runtime::RuntimeError> shownErrors;

private:
    struct ScriptedBox : TextBox {
        ScriptedWindow* window = nullptr;
        std::string name;
        std::u16string text;
        bool failRead = false;
        bool failWrite = false;
        Status readText(std::u16string& out) override;
        Status writeText(std::u16string_view in) override;
    };
    std::array<ScriptedBox, kBoxCount> boxes_;
};

}  // namespace veltrane::ui::testing
