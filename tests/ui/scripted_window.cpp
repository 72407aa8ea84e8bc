#include "scripted_window.h"

#include <stdexcept>

namespace veltrane::ui::testing {

ScriptedWindow::ScriptedWindow() {
    for (int i = 1; i <= 11; ++i) {
        Box& box = boxes_["Text" + std::to_string(i)];
        box.window = this;
        box.name = "Text" + std::to_string(i);
    }
}

TextBox& ScriptedWindow::textBox(std::string_view name) {
    const auto found = boxes_.find(std::string(name));
    if (found == boxes_.end()) throw std::logic_error("no text box " + std::string(name));
    log.push_back("get " + found->first);
    return found->second;
}

void ScriptedWindow::type(const std::vector<std::u16string>& inputs) {
    static const char* const order[] = {"Text1", "Text2", "Text3", "Text4", "Text5",
                                        "Text6", "Text7", "Text8", "Text9", "Text11"};
    for (std::size_t i = 0; i < inputs.size(); ++i) text(order[i]) = inputs[i];
}

Status ScriptedWindow::Box::readText(std::u16string& out) {
    window->log.push_back("read " + name);
    if (failRead) return kFailed;
    out = text;
    return kOk;
}

Status ScriptedWindow::Box::writeText(std::u16string_view in) {
    window->log.push_back("write " + name);
    if (failWrite) return kFailed;
    text = in;
    return kOk;
}

}  // namespace veltrane::ui::testing
