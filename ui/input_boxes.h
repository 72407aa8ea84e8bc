#pragma once
// Where the window shows each quantity: the box an input is typed into (labelOf names it on
// screen) and the box that shows the discharge.

#include <array>

#include "core/quantities.h"
#include "ui/text_boxes.h"

namespace veltrane::ui {

// In kInputQuantities order: H1 .. k in Text1 .. Text9, the dam's length L in Text11.
inline constexpr std::array<Box, core::kInputQuantities.size()> kInputBoxes{
    Box::Text1, Box::Text2, Box::Text3, Box::Text4, Box::Text5,
    Box::Text6, Box::Text7, Box::Text8, Box::Text9, Box::Text11};

inline constexpr Box kDischargeBox = Box::Text10;

// The one input box a click leaves as the engineer typed it: the dam's length.
inline constexpr Box kKeptAsTyped = Box::Text11;

}  // namespace veltrane::ui
