#include "qt/line_edit_text_boxes.h"

#include <stdexcept>

namespace veltrane::qt {

ui::Status LineEditTextBox::readText(std::u16string& text) {
    text = edit_->text().toStdU16String();
    return ui::kOk;
}

ui::Status LineEditTextBox::writeText(std::u16string_view text) {
    edit_->setText(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
    return ui::kOk;
}

void LineEditTextBoxes::add(std::string name, QLineEdit& edit) {
    boxes_.push_back({std::move(name), LineEditTextBox(edit)});
}

ui::TextBox& LineEditTextBoxes::textBox(std::string_view name) {
    for (Named& named : boxes_)
        if (named.name == name) return named.box;
    throw std::out_of_range("no text box named " + std::string(name));
}

}  // namespace veltrane::qt
