#pragma once
// What the run hands on: each row read once and computed once, given to every writer in the
// list (the result table and, when asked, the calculation sheet). The rows of a batch are
// made into each writer's text on the thread that computed them; the run then gives each
// writer its text in input order.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "batch/file_messages.h"
#include "batch/row_calculation.h"
#include "core/back_calculation.h"
#include "core/computed_case.h"
#include "fem/fem_check.h"
#include "files/utf16.h"

namespace veltrane::batch {

// How the table's lines are written, as its header shows.
struct RowFormat {
    char delimiter = ',';
    std::string_view lineEnd = "\n";             // the header's, for every line written
    TextEncoding encoding = TextEncoding::Utf8;  // the table's, for every line written
    // A UTF-16 table's byte order: its lines are read and rendered in UTF-8 (encoding) and
    // written in UTF-16, after the mark.
    std::optional<files::Utf16Order> utf16;
};

// The table's first record.
struct TableHeader {
    std::string_view text;  // as it stood, without its line end; valid during begin() only
    bool byteOrderMark = false;
    RowFormat format;
    bool measuredDischarge = false;  // the table has 实测渗流量: k is back-calculated
};

// One row, read and computed. Texts are in the table's encoding, reason in UTF-8.
struct ComputedRow {
    std::string_view text;     // as it stood in the table, without its line end
    QuantityTexts quantities;  // the ten fields' values
    std::string_view label;    // the first field the program does not read; empty when there is none
    std::string_view project;  // the 工程 field; empty when there is none
    bool computed = false;
    const core::ComputedCase* result = nullptr;         // when computed
    std::string_view reason;                            // when not
    const fem::FemCheck* fem = nullptr;                 // when computed and the check was asked for
    std::span<const core::PiezometerReading> readings;  // when computed: the case's piezometers
    std::uint64_t sheetRow = 0;                         // a workbook's own number of the row; 0 in a text table
};

// Makes rows into a writer's text on one computing thread; it keeps what it reuses from
// row to row.
class RowRenderer {
public:
    virtual ~RowRenderer() = default;
    // Before a batch of rows is rendered into out: textBytes of table text in rows rows.
    virtual void reserve(std::string& out, std::size_t textBytes, std::size_t rows) const;
    virtual void render(const ComputedRow& row, std::string& out) = 0;
};

class RowWriter {
public:
    virtual ~RowWriter() = default;
    // Once, before any row.
    virtual void begin(const TableHeader& header) = 0;
    // One for each computing thread, after begin(); each is used by its thread alone.
    virtual std::unique_ptr<RowRenderer> renderer() const = 0;
    // On the run's own thread, what a renderer made of each batch, in input order.
    virtual void write(std::string_view rendered) = 0;
};

}  // namespace veltrane::batch
