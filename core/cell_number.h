#pragma once
// A table's cell read as a number: as the window reads a box (blanks, full-width digits), but
// stricter, since a cell shows nobody what was read: text after the number is an error, not a
// silently shortened number. Shared by the ten quantities and the optional columns, so that
// every column of a table reads and refuses alike.

#include <string>
#include <string_view>

namespace veltrane::core {

// The text without the blanks and tabs around it, which are no part of a name or a value.
constexpr std::string_view withoutBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Reads text, the cell of the column named column, into value. Returns whether it read; when
// not, reason (its room reused) says why, worded as the table's error column has it:
// "m1 列不是数字", "k 列：6 溢出". An empty cell is the caller's to judge: it is no number.
bool readCellNumber(std::string_view column, std::string_view text, double& value, std::string& reason);

}  // namespace veltrane::core
