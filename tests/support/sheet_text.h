#pragma once
// Writing a sheet in tests and reading it back: its pages, its table rows, how often a text
// stands in it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "sheet/calculation_sheet.h"

namespace veltrane::sheet::testing {

// The date the tests' sheets carry.
inline constexpr std::string_view kDate = "2026-12-13";

inline std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// The text of the table row in which the given text first stands: as a rule the row's first
// cell, though any text of the row will do.
inline std::string rowStartingWith(const std::string& page, std::string_view firstCell) {
    const std::size_t cell = page.find(firstCell);
    if (cell == std::string::npos) return "";
    const std::size_t start = page.rfind("<tr", cell);
    return page.substr(start, page.find("</tr>", cell) - start);
}

// The n-th page of the cases, from 1, as their running heads count them (the summary not
// counted); empty when there are fewer.
inline std::string page(const std::string& sheet, std::size_t n) {
    std::size_t start = std::string::npos;
    for (std::size_t i = 0; i < n; ++i) start = sheet.find("<section class=\"page\">", start + 1);
    if (start == std::string::npos) return "";
    return sheet.substr(start, sheet.find("</section>", start) - start);
}

inline std::string written(const CalculationSheet& sheet) {
    std::string out;
    sheet.write([&](std::string_view piece) { out += piece; });
    return out;
}

// The sheet of the cases that `cases` adds, written whole.
inline std::string sheetOf(const std::function<void(CalculationSheet&)>& cases) {
    CalculationSheet sheet("1.00", kDate);
    cases(sheet);
    return written(sheet);
}

}  // namespace veltrane::sheet::testing
