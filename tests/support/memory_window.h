#pragma once
// The window's eleven text boxes held in plain memory: for measuring a click, and for
// comparing what other programs compute with what the window shows.

#include <array>
#include <stdexcept>
#include <string>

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
    TextBox& textBox(std::string_view name) override { return box(name); }
    // "Text1".."Text11": the number after the prefix picks the box.
    MemoryTextBox& box(std::string_view name) {
        const int number = name.size() == 5 ? name[4] - '0' : name.size() == 6 ? 10 + (name[5] - '0') : 0;
        if (name.substr(0, 4) != "Text" || number < 1 || number > 11)
            throw std::logic_error("no text box " + std::string(name));
        return boxes_[static_cast<std::size_t>(number - 1)];
    }

private:
    std::array<MemoryTextBox, 11> boxes_;
};

}  // namespace veltrane::ui::testing
