#include "runtime/error.h"

#include <cstdio>

namespace veltrane::runtime {

RuntimeError::RuntimeError(int number, const std::string& message)
    : std::runtime_error(std::to_string(number) + " " + message), number_(number), message_(message) {}

std::string RuntimeError::numberAndMessage() const { return what(); }

std::string RuntimeError::report() const { return "运行时错误 '" + std::to_string(number_) + "':\n\n" + message_; }

void raiseOverflow() { throw RuntimeError(kOverflow, "溢出"); }

void raiseDivisionByZero() { throw RuntimeError(kDivisionByZero, "除数为零"); }

void raiseInvalidCall() { throw RuntimeError(kInvalidCall, "无效的过程调用或参数"); }

void raiseControlCallFailed(std::int32_t status, const std::string& control, TextMember member) {
    char code[16];
    std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(status));
    const char* verb = member == TextMember::Read ? "读取" : "写入";
    throw RuntimeError(kAutomation, "自动化错误：" + control + " 的文本" + verb + "失败 (0x" + code + ")");
}

}  // namespace veltrane::runtime
