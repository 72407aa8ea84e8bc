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
// The row's optional fields, in core::kOptionalInputs order, in UTF-8; empty where the table
// has no such column or the cell is empty or blank: not given.
using OptionTexts = std::array<std::string_view, kOptionalCount>;

// Reads the row's ten fields as the window reads its boxes, then its optional fields into
// computed.options, and computes the case with every reading that follows. Returns whether
// it computed; when not, reason says why, worded as the error column has it: "m1 列不是数字",
// "k 列为空", "级别 列应为 1～5 的整数", "11 除数为零". The ten come first, then the options
// in their order, then the calculation: a row with several faults names the first of them.
bool calculateRow(const QuantityTexts& texts, const OptionTexts& options, core::ComputedCase& computed,
                  std::string& reason);

}  // namespace veltrane::batch
