#pragma once
// A window of eleven text boxes held in memory, for driving the calculate command: it logs
// every fetch, read and write, and can make any one read or write fail.

#include <map>
#include <string>
#include <vector>

#include "ui/text_boxes.h"

namespace veltrane::ui::testing {

class ScriptedWindow : public TextBoxes {
public:
    ScriptedWindow();

    TextBox& textBox(std::string_view name) override;

    std::u16string& text(const std::string& box) { return boxes_.at(box).text; }
    // Types the ten inputs Text1..Text9, Text11 in that order.
    void type(const std::vector<std::u16string>& inputs);
    void failReadOf(const std::string& box) { boxes_.at(box).failRead = true; }
    void failWriteOf(const std::string& box) { boxes_.at(box).failWrite = true; }

    // "get Text1", "read Text1", "write Text10", ... in the order they happened.
    std::vector<std::string> log;

private:
    struct Box : TextBox {
        ScriptedWindow* window = nullptr;
        std::string name;
        std::u16string text;
        bool failRead = false;
        bool failWrite = false;
        Status readText(std::u16string& out) override;
        Status writeText(std::u16string_view in) override;
    };
    std::map<std::string, Box> boxes_;
};

}  // namespace veltrane::ui::testing
