#pragma once
// The window's eleven text boxes held in plain memory: for measuring a click, and for
// comparing what other programs compute with what the window shows, error box included.

#include <array>
#include <optional>
#include <string>

#include "runtime/error.h"
#include "ui/text_boxes.h"

namespace veltrane::ui::testing {

class MemoryTextBox : public TextBox {
public:
    Status readText(std::u16string& out) override {
        out = text;
        return kOk;
    }
    Status writeText(std::u16string_view in) override {
        text = in;
        return kOk;
    }
    std::u16string text;
};

class MemoryWindow : public TextBoxes {
public:
    TextBox& textBox(Box box) override { return this->box(box); }
    MemoryTextBox& box(Box box) { return boxes_[indexOf(box)]; }
    void showRuntimeError(const runtime::RuntimeError& error) override { shownError = error; }

    std::optional<runtime::RuntimeError> shownError;  // the last error the window was asked to show

private:
    std::array<MemoryTextBox, kBoxCount> boxes_;
};

}  // namespace veltrane::ui::testing
