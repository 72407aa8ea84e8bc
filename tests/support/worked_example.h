#pragma once
// The worked example, held here once for every test: a dam as an engineer types it, one text
// a quantity in core::kInputQuantities order (H1 .. k into Text1 .. Text9, the dam's length L
// into Text11), each with the number it reads as. The window then shows 100631.7736 in Text10
// and gives back the same nine texts.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/quantities.h"
#include "ui/input_boxes.h"

namespace veltrane::testing {

struct WorkedExampleInput {
    const char* text;  // ASCII
    double value;
};

inline constexpr std::array<WorkedExampleInput, core::kInputQuantities.size()> kWorkedExampleInputs{{
    {"30", 30},
    {"5", 5},
    {"33", 33},
    {"3", 3},
    {"2.5", 2.5},
    {"8", 8},
    {"1.5", 1.5},
    {"2", 2},
    {"100", 100},
    {"200", 200},
}};

struct TypedInput {
    ui::Box box = ui::Box::Text1;
    const char* text = "";  // ASCII
};

inline constexpr std::array<TypedInput, core::kInputQuantities.size()> kWorkedExample = [] {
    std::array<TypedInput, core::kInputQuantities.size()> typed;
    for (std::size_t i = 0; i < typed.size(); ++i) typed[i] = {ui::kInputBoxes[i], kWorkedExampleInputs[i].text};
    return typed;
}();

// The ten texts as a window's boxes hold them.
inline std::vector<std::u16string> workedExampleTexts() {
    std::vector<std::u16string> texts;
    for (const WorkedExampleInput& input : kWorkedExampleInputs)
        texts.emplace_back(input.text, input.text + std::char_traits<char>::length(input.text));
    return texts;
}

// Q as the formula's last step gives it, as the count of ten-thousandths it is kept as, and
// as the window shows it.
inline constexpr double kWorkedExampleQuotient = 100631.77358583601;
inline constexpr std::int64_t kWorkedExampleDischargeCount = 1'006'317'736;
inline constexpr char kWorkedExampleDischarge[] = "100631.7736";

// The worked example with m1 = -0.5: 1 + 2·m1, the divisor of dL, is zero, and a click stops on
// run-time error 11 (除数为零) before any box is written.
inline constexpr auto kZeroDivisorExample = [] {
    auto inputs = kWorkedExample;
    inputs[3] = {ui::Box::Text4, "-0.5"};
    return inputs;
}();

}  // namespace veltrane::testing
