#include "batch/quantity_columns.h"

#include <algorithm>
#include <string>

#include "batch/run_error.h"

namespace veltrane::batch {
namespace {

// "H1, H2, Hd" is how a hand-typed header often looks; those blanks are no part of a name.
std::string_view trimmed(std::string_view name) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
    return name;
}

}  // namespace

std::string quantitySymbols() {
    std::string symbols;
    for (const core::InputQuantity& quantity : core::kInputQuantities)
        (symbols += symbols.empty() ? "" : " ") += quantity.symbol;
    return symbols;
}

QuantityColumns findQuantityColumns(const Record& header) {
    QuantityColumns found;
    found.column.fill(kNoColumn);
    found.columnCount = header.fields.size();
    std::string scratch;
    for (std::size_t column = 0; column < header.fields.size(); ++column) {
        const std::string_view name = trimmed(fieldValue(header.text, header.fields[column], scratch));
        // (std::find_if: the page's C++ library, libc++ 13, has no std::ranges::find.)
        const auto quantity = std::find_if(core::kInputQuantities.begin(), core::kInputQuantities.end(),
                                           [&](const core::InputQuantity& q) { return q.symbol == name; });
        if (quantity == core::kInputQuantities.end()) continue;
        std::size_t& slot = found.column[static_cast<std::size_t>(quantity - core::kInputQuantities.begin())];
        if (slot != kNoColumn) throw TableError(header.line, "表头中 " + std::string(name) + " 列出现了两次");
        slot = column;
    }
    std::string missing;
    for (std::size_t i = 0; i < kQuantityCount; ++i)
        if (found.column[i] == kNoColumn) (missing += missing.empty() ? "" : "、") += core::kInputQuantities[i].symbol;
    if (!missing.empty())
        throw TableError(header.line, "表头缺少 " + missing + " 列（须有 " + quantitySymbols() + "）");
    for (std::size_t column = 0; column < found.columnCount && found.label == kNoColumn; ++column)
        if (std::find(found.column.begin(), found.column.end(), column) == found.column.end()) found.label = column;
    return found;
}

}  // namespace veltrane::batch
