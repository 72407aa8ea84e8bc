#pragma once
// Run-time errors: a number and a Simplified-Chinese message, as the user sees them.
// An error ends the running command at the step that raised it; RAII releases
// whatever that command held, so no code between the throw and the handler frees anything.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace veltrane::runtime {

enum ErrorNumber : int {
    kInvalidCall = 5,      // "无效的过程调用或参数"
    kOverflow = 6,         // "溢出"
    kDivisionByZero = 11,  // "除数为零"
    kAutomation = 440,     // a control refused a text read or write
};

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& message);  // message in UTF-8
    int number() const noexcept { return number_; }
    const std::string& message() const noexcept { return message_; }
    // "11 除数为零": how a report that has no box of its own shows the error.
    std::string numberAndMessage() const;
    // "运行时错误 '11':\n\n除数为零": what the window's message box says.
    std::string report() const;

private:
    int number_;
    std::string message_;
};

[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseDivisionByZero();
[[noreturn]] void raiseInvalidCall();
// A text box answered a read or write with a negative status.
enum class TextMember { Read, Write };
[[noreturn]] void raiseControlCallFailed(std::int32_t status, const std::string& control, TextMember member);

}  // namespace veltrane::runtime
