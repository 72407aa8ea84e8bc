#pragma once
// A table run as the page's 批量计算 runs it, in its worker: the table's bytes in, the result
// table and the calculation sheet out, exactly as veltrane-batch writes them with -o and
// --sheet. Where veltrane-batch would refuse the whole run for a sheet of too many cases, the
// page still gives the result table and says why there is no sheet.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::web {

// Why a table that does not fit into memory was not run, as veltrane-batch says it.
inline constexpr std::string_view kNoMemoryReason = "内存不足，计算没有完成";

struct TableOutcome {
    // Empty when the run was refused; the result table otherwise.
    std::string resultTable;
    // The sheet, when the table has few enough cases for one.
    std::optional<std::string> sheet;
    // Why the run was refused (resultTable is then empty) or why there is no sheet: the
    // reason veltrane-batch gives, in UTF-8.
    std::string reason;
    bool refused = false;
    std::uint64_t rows = 0;
    std::uint64_t failedRows = 0;
};

// After each batch of rows: rows written so far and the table's bytes read to get them.
using TableProgress = std::function<void(std::uint64_t rows, std::uint64_t bytesRead)>;

TableOutcome runTable(std::string table, const TableProgress& progress = {});

// The outcome of a table that did not fit into memory.
TableOutcome noMemoryOutcome();

}  // namespace veltrane::web
