#pragma once
// 计算书…'s long part, once the boxes have been read and the case computed: the sheet with its
// finite-element check, which may take seconds and may run out of memory. The front ends make
// it away from the window's thread (a thread of its own on the desktop, the page's worker in
// a browser); whatever goes wrong comes back as a reason for the error box, and the window,
// with what was typed into it, stays as it was.

#include <functional>
#include <string>
#include <string_view>

#include "core/computed_case.h"
#include "ui/sheet_options.h"

namespace veltrane::ui {

// A computed case as its sheet shows it: with what 计算书选项 said of it.
struct SheetCase {
    core::ComputedCase computed;  // its options those of the dialog
    std::string label;            // empty: "工况 1"
    std::string project;          // empty: not given
};

// The case with the dialog's options in place of its own.
SheetCase sheetCase(core::ComputedCase computed, SheetOptions options);

struct SheetOutcome {
    std::string html;            // the whole sheet, UTF-8; empty when it could not be made
    std::string_view failure{};  // why not, as the error box says it; empty when made
};

// How the sheet of a computed case is made: sheetOfCase in the programs. A test makes it slow,
// or fail, to see what the window does meanwhile.
using SheetMaker = std::function<std::string(const SheetCase&)>;

// The case's sheet as the window saves it: its page and its finite-element check's, under
// the program's version, dated today.
std::string sheetOfCase(const SheetCase& sheetCase);

// The sheet `make` makes of the case, or why it made none.
SheetOutcome makeSheet(const SheetMaker& make, const SheetCase& sheetCase) noexcept;

// The reasons the error box gives.
inline constexpr std::string_view kSheetOutOfMemory =
    "计算书未能生成：内存不足，有限元校核所需的内存超出了本机可用的内存。\n\n窗口中输入的数值未受影响。";
inline constexpr std::string_view kSheetInternalError =
    "计算书未能生成：有限元校核意外中止。\n\n窗口中输入的数值未受影响。";

}  // namespace veltrane::ui
