#pragma once
// What the calculate command sees of the window: its eleven text boxes, by name.
// Each front end implements this over its real edit controls; tests script it.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::ui {

// A control's answer to a call: negative means the call failed.
using Status = std::int32_t;
inline constexpr Status kOk = 0;
inline constexpr Status kFailed = static_cast<Status>(0x80004005);  // the generic failure

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual Status readText(std::u16string& text) = 0;  // the whole text the box shows
    virtual Status writeText(std::u16string_view text) = 0;  // replaces the whole text
};

class TextBoxes {
public:
    virtual ~TextBoxes() = default;
    // "Text1" .. "Text11"; the command only asks for those eleven.
    virtual TextBox& textBox(std::string_view name) = 0;
};

}  // namespace veltrane::ui
