#pragma once
// The click of Command1 ("计算"): read the ten input boxes, compute the discharge, show Q in
// Text10 and write the numbers as read back into Text1..Text9. Text11 keeps what was typed.
//
// Order: read Text1..Text9, Text11; formula; write Text10, then Text1..Text9. A failed read
// or write, a conversion or a formula step ends the command there with a run-time error, which
// the command reports through the window; boxes written before it keep their new text, the
// others are untouched.

#include <optional>

#include "core/computed_case.h"
#include "core/discharge.h"
#include "ui/text_boxes.h"

namespace veltrane::ui {

// True when the click ran to its end; false when a run-time error stopped it and was shown.
bool calculateCommand(TextBoxes& window, core::Form1Fields& fields);

// The ten boxes read exactly as the click reads them and the case computed, no box written:
// the case with every reading that follows from it, or nothing once a run-time error has been
// shown, as the click shows it.
std::optional<core::ComputedCase> computeCase(TextBoxes& window);

}  // namespace veltrane::ui
