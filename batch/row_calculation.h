#pragma once
// One row of the table through the window's own reading, formula and currency: the same
// numbers give the same Q, bit for bit, as the window shows in Text10.

#include <array>
#include <string>
#include <string_view>

#include "batch/quantity_columns.h"
#include "core/discharge.h"

namespace veltrane::batch {

// The row's ten fields, in core::kInputQuantities order.
using QuantityTexts = std::array<std::string_view, kQuantityCount>;

// Reads the row's ten fields as the window reads its boxes, stores them in fields and
// computes. Returns whether Q was computed; when not, reason says why, worded as the error
// column has it: "m1 列不是数字", "k 列为空", "11 除数为零".
bool calculateRow(const QuantityTexts& texts, core::Form1Fields& fields, std::string& reason);

// Appends the row's derived columns, each preceded by the delimiter: Lb, dL, Le, a0 (the
// shortest text that reads back as the same Double), Q (the currency text) and an empty
// error. A row that fails has all five values empty and its reason in the error column.
// Returns whether the row computed.
bool appendDerivedColumns(const QuantityTexts& texts, char delimiter, std::string& out);

}  // namespace veltrane::batch
