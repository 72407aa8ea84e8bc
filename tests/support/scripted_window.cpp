#include "tests/support/scripted_window.h"

#include "ui/input_boxes.h"
#include "ui/window_description.h"

namespace veltrane::ui::testing {

ScriptedWindow::ScriptedWindow() {
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        boxes_[i].window = this;
        boxes_[i].name = boxName(static_cast<Box>(i));
    }
}

TextBox& ScriptedWindow::textBox(Box box) {
    ScriptedBox& scripted = boxes_[indexOf(box)];
    log.push_back("get " + scripted.name);
    return scripted;
}

void ScriptedWindow::type(const std::vector<std::u16string>& inputs) {
    for (std::size_t i = 0; i < inputs.size(); ++i) text(kInputBoxes[i]) = inputs[i];
}

Status ScriptedWindow::ScriptedBox::readText(std::u16string& out) {
    window->log.push_back("read " + name);
    if (failRead) return kFailed;
    out = text;
    return kOk;
}

Status ScriptedWindow::ScriptedBox::writeText(std::u16string_view in) {
    window->log.push_back("write " + name);
    if (failWrite) return kFailed;
    text = in;
    return kOk;
}

}  // namespace veltrane::ui::testing
