#pragma once
// The worked example as an engineer types it, one text a quantity in core::kInputQuantities
// order, each into its box (H1 .. k into Text1 .. Text9, the dam's length L into Text11). The
// window then shows 100631.7736 in Text10 and gives back the same nine texts.

#include <array>

#include "core/quantities.h"
#include "ui/input_boxes.h"

namespace veltrane::testing {

struct TypedInput {
    ui::Box box = ui::Box::Text1;
    const char* text = "";  // ASCII
};

inline constexpr std::array<const char*, core::kInputQuantities.size()> kWorkedExampleTexts{
    "30", "5", "33", "3", "2.5", "8", "1.5", "2", "100", "200"};

inline constexpr std::array<TypedInput, core::kInputQuantities.size()> kWorkedExample = [] {
    std::array<TypedInput, core::kInputQuantities.size()> typed;
    for (std::size_t i = 0; i < typed.size(); ++i) typed[i] = {ui::kInputBoxes[i], kWorkedExampleTexts[i]};
    return typed;
}();
inline constexpr char kWorkedExampleDischarge[] = "100631.7736";

// The worked example with m1 = -0.5: 1 + 2·m1, the divisor of dL, is zero, and a click stops on
// run-time error 11 (除数为零) before any box is written.
inline constexpr auto kZeroDivisorExample = [] {
    auto inputs = kWorkedExample;
    inputs[3] = {ui::Box::Text4, "-0.5"};
    return inputs;
}();

}  // namespace veltrane::testing
