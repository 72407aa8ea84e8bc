#pragma once
// veltrane-batch --sheet: the calculation sheet of a whole table, one page per row, made from
// the rows as the run computed them. Each row's label is its field in the first column that
// the program does not read, neither a quantity nor an optional column (its number when there
// is none, or the field is blank); its 工程 column, when it has one, names the project. A GBK
// table's texts come to the sheet, which is UTF-8, converted.

#include <cstddef>
#include <string_view>

#include "batch/file_messages.h"
#include "batch/row_writer.h"
#include "sheet/calculation_sheet.h"

namespace veltrane::batch {

// A browser opens a sheet of this many cases (some 40 MB) without trouble; beyond it, pages
// take minutes to lay out and print.
inline constexpr std::size_t kMostSheetCases = 2000;

class SheetWriter : public RowWriter {
public:
    // calculationDate: the date the sheet's title blocks give, "2026-12-13".
    SheetWriter(std::string_view programVersion, std::string_view calculationDate)
        : sheet_(programVersion, calculationDate) {}

    void begin(const TableHeader& header) override { encoding_ = header.format.encoding; }
    std::unique_ptr<RowRenderer> renderer() const override;
    // Raises RunError as soon as the table has more than kMostSheetCases rows.
    void write(std::string_view rendered) override;

    // The whole sheet, once the run has written every row.
    void finish(ByteSink& sink) const;

private:
    sheet::CalculationSheet sheet_;
    TextEncoding encoding_ = TextEncoding::Utf8;
};

}  // namespace veltrane::batch
