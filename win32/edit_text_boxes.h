#pragma once
// The calculate command's view of Form1: its eleven EDIT controls, read and written through
// the window text, each call answering with a status (negative: the control refused).

#include <windows.h>

#include <string_view>
#include <utility>
#include <vector>

#include "ui/text_boxes.h"

namespace veltrane::win32 {

class EditTextBox final : public ui::TextBox {
public:
    explicit EditTextBox(HWND edit) : edit_(edit) {}
    ui::Status readText(std::u16string& text) override;
    ui::Status writeText(std::u16string_view text) override;

private:
    HWND edit_;
};

class EditTextBoxes final : public ui::TextBoxes {
public:
    void add(std::string_view name, HWND edit) { boxes_.emplace_back(name, EditTextBox(edit)); }
    ui::TextBox& textBox(std::string_view name) override;

private:
    std::vector<std::pair<std::string_view, EditTextBox>> boxes_;
};

}  // namespace veltrane::win32
