#include "batch/quantity_columns.h"

#include <algorithm>
#include <string>

#include "batch/look_alike_names.h"
#include "batch/run_error.h"
#include "files/text_encoding.h"

namespace veltrane::batch {
namespace {

// Where a header name stands among the columns the program reads: its slot in found, or
// nullptr for a column that passes through.
// (std::find_if: the page's C++ library, libc++ 13, has no std::ranges::find.)
std::size_t* slotOf(std::string_view name, QuantityColumns& found) {
    const auto named = [&](const auto& column) { return column.symbol == name; };
    const auto quantity = std::find_if(core::kInputQuantities.begin(), core::kInputQuantities.end(), named);
    if (quantity != core::kInputQuantities.end())
        return &found.column[static_cast<std::size_t>(quantity - core::kInputQuantities.begin())];
    const auto option = std::find_if(core::kOptionalInputs.begin(), core::kOptionalInputs.end(), named);
    if (option != core::kOptionalInputs.end())
        return &found.optional[static_cast<std::size_t>(option - core::kOptionalInputs.begin())];
    if (name == kProjectColumnName) return &found.project;
    return nullptr;
}

}  // namespace

std::string quantitySymbols() {
    std::string symbols;
    for (const core::InputQuantity& quantity : core::kInputQuantities)
        (symbols += symbols.empty() ? "" : " ") += quantity.symbol;
    return symbols;
}

QuantityColumns findQuantityColumns(const Record& header, TextEncoding encoding) {
    QuantityColumns found;
    found.column.fill(kNoColumn);
    found.optional.fill(kNoColumn);
    found.columnCount = header.fields.size();
    std::string scratch;
    for (std::size_t column = 0; column < header.fields.size(); ++column) {
        std::string name(fieldValue(header.text, header.fields[column], scratch));
        if (encoding == TextEncoding::Gbk && !files::isPlainAscii(name)) name = files::utf8FromGbk(name);
        name = withoutNameBlanks(name);
        std::size_t* slot = slotOf(name, found);
        if (slot == nullptr) {
            // A name that only looks like a column's would pass through unread, and the case
            // be computed without it; the engineer says which was meant.
            const std::string meant = lookAlikeFolded(name);
            if (QuantityColumns unused; meant != name && slotOf(meant, unused) != nullptr)
                throw TableError(header.line, "列名 " + name + " 是否应为 " + meant + "？");
            if (found.label == kNoColumn) found.label = column;
            continue;
        }
        if (*slot != kNoColumn) throw TableError(header.line, "表头中 " + name + " 列出现了两次");
        *slot = column;
    }
    // A table whose only name column is 工况 ("工况,H1,…" with 一号坝, 二号坝 below) names its
    // cases by it, as it did before the column meant the reservoir level.
    if (found.label == kNoColumn) found.label = *slotOf("工况", found);
    std::string missing;
    for (std::size_t i = 0; i < kQuantityCount; ++i)
        if (found.column[i] == kNoColumn) (missing += missing.empty() ? "" : "、") += core::kInputQuantities[i].symbol;
    if (!missing.empty())
        throw TableError(header.line, "表头缺少 " + missing + " 列（须有 " + quantitySymbols() + "）");
    return found;
}

}  // namespace veltrane::batch
