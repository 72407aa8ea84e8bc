#pragma once
// A table's cell read as a number: as the window reads a box (blanks, full-width digits), but
// stricter, since a cell shows nobody what was read: text after the number is an error, not a
// silently shortened number. Shared by the ten quantities and the optional columns, so that
// every column of a table reads and refuses alike.

#include <string>
#include <string_view>

namespace veltrane::core {

// Reads text, the cell of the column named column, into value. Returns whether it read; when
// not, reason (its room reused) says why, worded as the table's error column has it:
// "m1 列不是数字", "k 列：6 溢出". An empty cell is the caller's to judge: it is no number.
bool readCellNumber(std::string_view column, std::string_view text, double& value, std::string& reason);

}  // namespace veltrane::core
