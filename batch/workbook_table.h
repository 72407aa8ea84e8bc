#pragma once
// A workbook's cases sheet as the records of a table: each row that has something in it one
// record, numbered as the sheet numbers it, its cells written as a CSV line in UTF-8 (what
// the result file echoes, with a byte-order mark so that Excel opens it with its Chinese
// intact). The header's last cell sets how many fields every row has.

#include <cstdint>
#include <string>
#include <vector>

#include "batch/csv_reader.h"
#include "workbook/workbook.h"

namespace veltrane::batch {

class WorkbookTable final : public RecordSource {
public:
    // The archive's bytes. RunError when the workbook cannot be read.
    explicit WorkbookTable(std::string bytes);

    bool next(Record& record) override;
    bool hadByteOrderMark() const override { return true; }
    TextEncoding encoding() const override { return TextEncoding::Utf8; }
    std::optional<files::Utf16Order> utf16Order() const override { return std::nullopt; }
    std::uint64_t bytesConsumed() const override;
    std::string_view sheetName() const override { return workbook_.sheetName(); }

private:
    bool nextRow();
    void addField(const workbook::Cell* cell, Record& record);

    std::uint64_t fileBytes_;
    workbook::Workbook workbook_;
    workbook::SheetRow row_;
    std::string text_;
    std::vector<std::string> header_;  // the column names, once the header was read
};

}  // namespace veltrane::batch
