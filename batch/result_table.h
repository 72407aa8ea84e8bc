#pragma once
// The result table: each row as it came, followed by the derived columns, in the table's own
// encoding (UTF-16 too, with its mark) and line ends. Lb, dL, Le and a0 in the shortest text that reads back as the
// same Double, Q as the window shows it, and the error column: empty, or why the row failed.

#include <string>

#include "batch/file_messages.h"
#include "batch/row_writer.h"

namespace veltrane::batch {

class ResultTable : public RowWriter {
public:
    // fem: with the finite-element check's columns (batch/fem_columns.h) between Q and error.
    explicit ResultTable(ByteSink& sink, bool fem = false) : sink_(sink), fem_(fem) {}

    void begin(const TableHeader& header) override;
    std::unique_ptr<RowRenderer> renderer() const override;
    void write(std::string_view rendered) override;

private:
    ByteSink& sink_;
    bool fem_;
    bool measured_ = false;  // k反算 columns before error
    RowFormat format_;
    std::string encoded_;  // a UTF-16 table's lines, reused from batch to batch
};

}  // namespace veltrane::batch
