#pragma once
// One row of the table through the window's own reading, formula and currency: the same
// numbers give the same Q, bit for bit, as the window shows in Text10.

#include <array>
#include <string>
#include <string_view>

#include "batch/quantity_columns.h"
#include "core/computed_case.h"

namespace veltrane::batch {

// The row's ten fields, in core::kInputQuantities order.
using QuantityTexts = std::array<std::string_view, kQuantityCount>;

// Reads the row's ten fields as the window reads its boxes and computes the case with every
// reading that follows. Returns whether it computed; when not, reason says why, worded as
// the error column has it: "m1 列不是数字", "k 列为空", "11 除数为零".
bool calculateRow(const QuantityTexts& texts, core::ComputedCase& computed, std::string& reason);

}  // namespace veltrane::batch
