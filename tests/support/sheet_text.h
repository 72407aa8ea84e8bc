#pragma once
// Reading a written sheet in tests: its pages, its table rows, how often a text stands in it.

#include <cstddef>
#include <string>
#include <string_view>

#include "sheet/calculation_sheet.h"

namespace veltrane::sheet::testing {

inline std::size_t occurrences(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// The text of the table row that starts with the given cell.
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

}  // namespace veltrane::sheet::testing
