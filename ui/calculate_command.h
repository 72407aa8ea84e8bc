#pragma once
// The click of Command1 ("计算"): read the ten input boxes, compute the discharge, show Q in
// Text10 and write the numbers as read back into Text1..Text9. Text11 keeps what was typed.
//
// Order: read Text1..Text9, Text11; formula; write Text10, then Text1..Text9. A failed read
// or write, a conversion or a formula step raises a RuntimeError that leaves this function;
// boxes written before it keep their new text, the others are untouched.

#include "core/discharge.h"
#include "ui/text_boxes.h"

namespace veltrane::ui {

void calculateCommand(TextBoxes& window, core::Form1Fields& fields);

}  // namespace veltrane::ui
