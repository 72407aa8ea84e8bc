#pragma once
// The calculate command's view of Form1: its eleven EDIT controls, read and written through
// the window text, each call answering with a status (negative: the control refused), and
// the run-time error box over the window.

#include <windows.h>

#include <array>

#include "ui/text_boxes.h"

namespace veltrane::win32 {

class EditTextBox final : public ui::TextBox {
public:
    EditTextBox() = default;
    explicit EditTextBox(HWND edit) : edit_(edit) {}
    ui::Status readText(std::u16string& text) override;
    ui::Status writeText(std::u16string_view text) override;

private:
    HWND edit_ = nullptr;
};

class EditTextBoxes final : public ui::TextBoxes {
public:
    // Form1 attaches every box as it creates the box's EDIT control.
    void attach(ui::Box box, HWND edit) { boxes_[ui::indexOf(box)] = EditTextBox(edit); }
    // The window that owns the error box, once it exists.
    void showErrorsOver(HWND window) { window_ = window; }
    ui::TextBox& textBox(ui::Box box) override { return boxes_[ui::indexOf(box)]; }
    void showRuntimeError(const runtime::RuntimeError& error) override;

private:
    HWND window_ = nullptr;
    std::array<EditTextBox, ui::kBoxCount> boxes_;
};

}  // namespace veltrane::win32
