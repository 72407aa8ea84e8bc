#include "qt/line_edit_text_boxes.h"

namespace veltrane::qt {

ui::Status LineEditTextBox::readText(std::u16string& text) {
    text = edit_->text().toStdU16String();
    return ui::kOk;
}

ui::Status LineEditTextBox::writeText(std::u16string_view text) {
    edit_->setText(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
    return ui::kOk;
}

}  // namespace veltrane::qt
