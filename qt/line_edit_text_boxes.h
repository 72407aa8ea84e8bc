#pragma once
// The window as the calculate command sees it: its eleven text boxes over the real QLineEdits,
// and the run-time error box over the window.

#include <QLineEdit>
#include <array>

#include "ui/text_boxes.h"

namespace veltrane::qt {

// A QLineEdit neither refuses a read nor a write: every call answers kOk.
class LineEditTextBox final : public ui::TextBox {
public:
    void attach(QLineEdit& edit) { edit_ = &edit; }
    ui::Status readText(std::u16string& text) override;
    ui::Status writeText(std::u16string_view text) override;

private:
    QLineEdit* edit_ = nullptr;
};

class LineEditTextBoxes final : public ui::TextBoxes {
public:
    explicit LineEditTextBoxes(QWidget& window) : window_(&window) {}
    // Form1 attaches every box as it creates the box's QLineEdit.
    void attach(ui::Box box, QLineEdit& edit) { boxes_[ui::indexOf(box)].attach(edit); }
    ui::TextBox& textBox(ui::Box box) override { return boxes_[ui::indexOf(box)]; }
    void showRuntimeError(const runtime::RuntimeError& error) override;

private:
    QWidget* window_;
    std::array<LineEditTextBox, ui::kBoxCount> boxes_;
};

}  // namespace veltrane::qt
