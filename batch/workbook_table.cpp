#include "batch/workbook_table.h"

#include <algorithm>

#include "batch/run_error.h"
#include "workbook/workbook_error.h"

namespace veltrane::batch {
namespace {

bool isBlank(const workbook::Cell& cell) {
    return cell.kind == workbook::CellKind::value && isBlankField(cell.text, TextEncoding::Utf8);
}

// Why a row that reads this cell fails, worded as the error column has it.
std::string failureOf(const workbook::Cell& cell, std::uint32_t row, const std::string& columnName) {
    const std::string where = columnName + " 列的单元格 " + workbook::cellName(cell.column, row);
    switch (cell.kind) {
    case workbook::CellKind::boolean:
        return where + " 是逻辑值 " + cell.text + "，不是数";
    case workbook::CellKind::error:
        return where + " 是错误值 " + cell.text;
    case workbook::CellKind::noStoredValue:
        return where + "：公式没有计算结果，请在 Excel 中保存一次";
    case workbook::CellKind::value:
        break;
    }
    return {};
}

}  // namespace

WorkbookTable::WorkbookTable(std::string bytes) try : fileBytes_(bytes.size()), workbook_(std::move(bytes)) {
} catch (const workbook::WorkbookError& error) {
    throw RunError(error.what());
}

std::uint64_t WorkbookTable::bytesConsumed() const {
    return static_cast<std::uint64_t>(workbook_.shareRead() * static_cast<double>(fileBytes_));
}

bool WorkbookTable::nextRow() {
    try {
        while (workbook_.next(row_))
            if (!std::all_of(row_.cells.begin(), row_.cells.end(), isBlank)) return true;
        return false;
    } catch (const workbook::WorkbookError& error) {
        throw RunError(error.what());
    }
}

// The cell's text as a CSV field: quoted, its quotes doubled, when it holds a comma, a quote
// or a line break.
void WorkbookTable::addField(const workbook::Cell* cell, Record& record) {
    if (!record.fields.empty()) text_ += ',';
    const std::string_view value = cell != nullptr ? std::string_view(cell->text) : std::string_view();
    const bool quoted = value.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted) text_ += '"';
    FieldSpan span{static_cast<std::uint32_t>(text_.size()), 0, false};
    for (const char c : value) {
        if (c == '"') {
            text_ += '"';
            span.hasDoubledQuotes = true;
        }
        text_ += c;
    }
    span.end = static_cast<std::uint32_t>(text_.size());
    if (quoted) text_ += '"';
    record.fields.push_back(span);
}

bool WorkbookTable::next(Record& record) {
    if (!nextRow()) return false;
    const bool isHeader = header_.empty();
    if (isHeader) {
        const auto last =
            std::find_if(row_.cells.rbegin(), row_.cells.rend(), [](const workbook::Cell& c) { return !isBlank(c); });
        header_.resize(last->column + 1);
        for (const workbook::Cell& cell : row_.cells)
            if (cell.column < header_.size()) header_[cell.column] = cell.text;
    }
    text_.clear();
    record.fields.clear();
    record.failures.clear();
    auto cell = row_.cells.begin();
    for (std::uint32_t column = 0; column < header_.size(); ++column) {
        const bool here = cell != row_.cells.end() && cell->column == column;
        addField(here ? &*cell : nullptr, record);
        if (here && cell->kind != workbook::CellKind::value)
            record.failures.push_back({column, failureOf(*cell, row_.number, header_[column])});
        if (here) ++cell;
    }
    for (; cell != row_.cells.end(); ++cell)
        if (!isBlank(*cell))
            throw TableError(row_.number, "单元格 " + workbook::cellName(cell->column, row_.number) +
                                              " 在表头最后一列（" +
                                              workbook::columnName(static_cast<std::uint32_t>(header_.size() - 1)) +
                                              " 列）的右边，没有列名；请删去它或给它一个列名");
    record.text = text_;
    record.line = row_.number;
    record.sheetRow = row_.number;
    record.lineEnd = "\r\n";
    return true;
}

}  // namespace veltrane::batch
