// What the page's table worker calls: room for the table's bytes, then the run, which reports
// its progress and its outcome back to the worker's script (web/table_worker.js).

#include <emscripten.h>

#include <cstdint>
#include <new>
#include <string>

#include "web/table_run.h"

namespace {

// The table as the worker copies it in; handed to the run, which frees it.
std::string table;
bool tableFitted = false;

// Rows written so far and the table's bytes read for them.
EM_JS(void, reportProgress, (double rows, double bytesRead), { Module["tableProgress"](rows, bytesRead); });

// The outcome: the result table and the sheet as bytes (sheet 0 when there is none), the
// reason in UTF-8 (why the run or the sheet was refused; empty when neither was).
EM_JS(void, reportOutcome,
      (int refused, const char* reason, const char* result, double resultSize, const char* sheet, double sheetSize,
       double rows, double failedRows),
      {
          Module["tableOutcome"]({
              refused : refused != 0,
              reason : UTF8ToString(reason),
              result : HEAPU8.slice(result, result + resultSize),
              sheet : sheet ? HEAPU8.slice(sheet, sheet + sheetSize) : null,
              rows : rows,
              failedRows : failedRows,
          });
      });

}  // namespace

extern "C" {

// Room for a table of size bytes, for the worker to copy the table into; null when there is
// not enough memory.
EMSCRIPTEN_KEEPALIVE char* veltrane_table_room(double size) {
    table = std::string();
    try {
        table.assign(static_cast<std::size_t>(size), '\0');
        tableFitted = true;
    } catch (const std::bad_alloc&) {
        tableFitted = false;
        return nullptr;
    }
    return table.data();
}

// The table in the room run whole (or, when it did not fit, the reason why not); the outcome
// goes to the worker's script before this returns.
EMSCRIPTEN_KEEPALIVE void veltrane_run_table() {
    const veltrane::web::TableOutcome outcome =
        tableFitted
            ? veltrane::web::runTable(std::move(table),
                                      [](std::uint64_t rows, std::uint64_t bytesRead) {
                                          reportProgress(static_cast<double>(rows), static_cast<double>(bytesRead));
                                      })
            : veltrane::web::noMemoryOutcome();
    table = std::string();
    tableFitted = false;
    reportOutcome(outcome.refused, outcome.reason.c_str(), outcome.resultTable.data(),
                  static_cast<double>(outcome.resultTable.size()), outcome.sheet ? outcome.sheet->data() : nullptr,
                  outcome.sheet ? static_cast<double>(outcome.sheet->size()) : 0.0, static_cast<double>(outcome.rows),
                  static_cast<double>(outcome.failedRows));
}

}  // extern "C"
