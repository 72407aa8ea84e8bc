#pragma once
// The window's eleven text boxes as the calculate command sees them, over the real QLineEdits.

#include <QLineEdit>
#include <string>
#include <vector>

#include "ui/text_boxes.h"

namespace veltrane::qt {

// A QLineEdit neither refuses a read nor a write: every call answers kOk.
class LineEditTextBox final : public ui::TextBox {
public:
    explicit LineEditTextBox(QLineEdit& edit) : edit_(&edit) {}
    ui::Status readText(std::u16string& text) override;
    ui::Status writeText(std::u16string_view text) override;

private:
    QLineEdit* edit_;
};

class LineEditTextBoxes final : public ui::TextBoxes {
public:
    void add(std::string name, QLineEdit& edit);
    // Throws std::out_of_range for a name that is no text box of the window.
    ui::TextBox& textBox(std::string_view name) override;

private:
    struct Named {
        std::string name;
        LineEditTextBox box;
    };
    std::vector<Named> boxes_;
};

}  // namespace veltrane::qt
