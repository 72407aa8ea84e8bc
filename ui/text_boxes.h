#pragma once
// What the calculate command sees of the window: its eleven text boxes, and the message box
// in which it reports a run-time error. Each front end implements this over its real edit
// controls and message box; tests script it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::runtime {
class RuntimeError;
}

namespace veltrane::ui {

// A control's answer to a call: negative means the call failed.
using Status = std::int32_t;
inline constexpr Status kOk = 0;
inline constexpr Status kFailed = static_cast<Status>(0x80004005);  // the generic failure

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual Status readText(std::u16string& text) = 0;       // the whole text the box shows
    virtual Status writeText(std::u16string_view text) = 0;  // replaces the whole text
};

// The window's text boxes, named as the window names them (ui/window_description.h has each
// one's control and label). A front end keeps its boxes in an array indexed by Box.
enum class Box { Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11 };
inline constexpr std::size_t kBoxCount = 11;
inline constexpr std::size_t indexOf(Box box) { return static_cast<std::size_t>(box); }

class TextBoxes {
public:
    virtual ~TextBoxes() = default;
    virtual TextBox& textBox(Box box) = 0;
    // A run-time error has ended a command: the window shows its number and message in a
    // message box over itself and returns once the user has closed it. The window goes on.
    virtual void showRuntimeError(const runtime::RuntimeError& error) = 0;
};

}  // namespace veltrane::ui
