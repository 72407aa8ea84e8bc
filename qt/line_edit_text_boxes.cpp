#include "qt/line_edit_text_boxes.h"

#include "qt/runtime_error_box.h"

namespace veltrane::qt {

ui::Status LineEditTextBox::readText(std::u16string& text) {
    text = edit_->text().toStdU16String();
    return ui::kOk;
}

ui::Status LineEditTextBox::writeText(std::u16string_view text) {
    edit_->setText(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
    return ui::kOk;
}

void LineEditTextBoxes::showRuntimeError(const runtime::RuntimeError& error) { qt::showRuntimeError(window_, error); }

}  // namespace veltrane::qt
