#pragma once
// A whole table, from its source to its writers: every row read once and computed once, in
// batches so that memory stays constant, and handed to each writer in input order.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "batch/file_messages.h"
#include "batch/observed_readings.h"
#include "batch/row_writer.h"

namespace veltrane::batch {

struct RunOptions {
    char delimiter = ',';
    // 1: everything on the calling thread. More: that many threads compute batches of rows
    // while the calling thread reads the next ones and writes the finished ones in order.
    unsigned computeThreads = 1;
    // None: as the table's start shows. The output is in the table's own encoding.
    std::optional<TextEncoding> encoding;
    // Whether each row the formula computes is checked by the finite-element solution too.
    bool fem = false;
    // The piezometers' readings (--observed), handed to each case they name; none: no readings.
    ObservedReadings* readings = nullptr;
};

// How many threads compute a table of tableBytes best: one below a megabyte, where a second
// costs more to start than it saves, and at most two above; with the finite-element check
// (fem) two for any table, since then one case alone outweighs starting a thread.
unsigned computeThreadsFor(std::uint64_t tableBytes, bool fem = false);

struct RunSummary {
    std::uint64_t rows = 0;
    std::uint64_t failedRows = 0;  // the formula failed
    // Rows the formula computed whose finite-element check was asked for and not done.
    std::uint64_t uncheckedRows = 0;
    std::string sheetName;  // the workbook's sheet that was read; empty for a text table
};

class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    // After each batch is written: rows written so far and input bytes read to get them.
    virtual void advanced(std::uint64_t rowsWritten, std::uint64_t bytesRead) = 0;
};

// The input is a text table or an Excel workbook, as its first bytes show.
// Raises RunError for an empty input, a workbook that cannot be read, a header without the ten quantities, a record
// whose field count differs from the header's, malformed text, or text in neither UTF-8 nor GBK, and passes on what a
// writer raises; whatever was written before stays written, so a caller that must write all or nothing writes to a
// temporary file.
RunSummary runBatch(ByteSource& source, std::span<RowWriter* const> writers, const RunOptions& options,
                    ProgressListener* progress = nullptr);

// The result table alone (batch/result_table.h, with the check's columns when options.fem),
// into sink.
RunSummary runBatch(ByteSource& source, ByteSink& sink, const RunOptions& options,
                    ProgressListener* progress = nullptr);

}  // namespace veltrane::batch
