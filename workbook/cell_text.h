#pragma once
// How a workbook's cells become text: its numbers, its escaped characters, its lengths.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::workbook {

// A number as stored ("0.1", "1.0000000000000001E-3") as the shortest text that reads back to
// the same double ("0.1", "1e-03"); none when it is not a finite number.
std::optional<std::string> numberText(std::string_view stored);

// "_x000D_" and the like, with which Excel writes characters XML cannot hold, made the
// characters again ("_x005F_" is an underscore).
std::string unescaped(std::string text);

// How many UTF-16 units the UTF-8 text takes, as Excel counts a cell's characters.
std::size_t utf16Length(std::string_view utf8);

// The text without the blanks XML allows around it.
std::string_view trimmed(std::string_view text);

}  // namespace veltrane::workbook
