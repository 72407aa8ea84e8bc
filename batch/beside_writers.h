#pragma once
// The writers a table run from a front end adds beside the result table: the sheet while the
// table is small enough for one, and the first failed rows named.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/row_writer.h"
#include "batch/sheet_writer.h"
#include "batch/table_beside.h"
#include "veltrane/version.h"

namespace veltrane::batch {

// Why each row failed, one line a row (empty when it computed), so that the run's own thread
// can number the rows in order and keep the first few.
class FailedRows : public RowWriter {
public:
    void begin(const TableHeader&) override {}
    std::unique_ptr<RowRenderer> renderer() const override;
    void write(std::string_view rendered) override;

    std::vector<FailedRow> named;

private:
    std::uint64_t rows_ = 0;
};

// The sheet while the table has at most kMostSheetCases cases. Beyond that there is none: what
// it held is given back and no further row is made into a page.
class SheetWhileSmall : public RowWriter {
public:
    // calculationDate: the day the sheet is dated, as its title block shows it.
    explicit SheetWhileSmall(std::string_view calculationDate) : sheet_(std::in_place, kVersionText, calculationDate) {}

    void begin(const TableHeader& header) override { sheet_->begin(header); }
    std::unique_ptr<RowRenderer> renderer() const override;
    void write(std::string_view rendered) override;

    // The whole sheet, or nothing when the table had too many cases.
    const SheetWriter* sheet() const { return sheet_ ? &*sheet_ : nullptr; }

private:
    std::optional<SheetWriter> sheet_;
    std::atomic<bool> tooLarge_ = false;
};

}  // namespace veltrane::batch
