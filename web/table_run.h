#pragma once
// A table run as the page's 批量计算 runs it, in its worker: the table's name and bytes in, the
// result table and the calculation sheet out, as a window's run beside its table writes them
// (batch/table_beside.h: veltrane-batch's files for that table, the sheet while the table has
// at most 2,000 cases), and what the engineer is told, in the windows' words. Nothing is
// written anywhere: the page offers both for download under the names a window gives them.
//
// Beside the cases' table may come the piezometers' readings (veltrane-batch --observed). Their
// cases are then checked by the finite-element solution too (--fem): each reading is set
// against the numerical line as well as the formula's, and k is back-calculated from both.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/table_beside.h"

namespace veltrane::web {

struct TableOutcome {
    // written or refused; resultsPath and sheetPath hold the names the files are offered by.
    batch::BesideSummary summary;
    std::string resultTable;           // when written
    std::optional<std::string> sheet;  // when written and the table is small enough for one
    std::string summaryText;           // batch::summaryText(summary)
};

// A table by the name of its file (UTF-8, no folder) and its bytes.
struct NamedTable {
    std::string fileNameUtf8;
    std::string bytes;
};

// After each batch of rows: the share of the table read, from 0 to 1.
using TableProgress = std::function<void(double share)>;

TableOutcome runTable(std::string_view fileNameUtf8, std::string table, const TableProgress& progress = {},
                      std::optional<NamedTable> readings = std::nullopt);

// The outcome of a table that did not fit into memory.
TableOutcome noMemoryOutcome();

}  // namespace veltrane::web
