// What the page's table worker calls: room for the table's bytes, then the run, which reports
// its progress and its outcome back to the worker's script (web/table_worker.js).

#include <emscripten.h>

#include <new>
#include <string>

#include "web/table_run.h"

namespace {

// The table as the worker copies it in; handed to the run, which frees it.
std::string table;
bool tableFitted = false;

// The share of the table read so far.
EM_JS(void, reportProgress, (double share), { Module["tableProgress"](share); });

// The outcome: what the engineer is told, and when the run wrote them the result table and the
// sheet as bytes with the names they are offered by (sheet 0 when there is none).
EM_JS(void, reportOutcome,
      (int written, const char* text, const char* result, double resultSize, const char* resultName, const char* sheet,
       double sheetSize, const char* sheetName),
      {
          Module["tableOutcome"]({
              written : written != 0,
              text : UTF8ToString(text),
              result : written ? HEAPU8.slice(result, result + resultSize) : null,
              resultName : UTF8ToString(resultName),
              sheet : sheet ? HEAPU8.slice(sheet, sheet + sheetSize) : null,
              sheetName : UTF8ToString(sheetName),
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

// The table in the room, by the name of its file (UTF-8), run whole (or, when it did not fit,
// the reason why not); the outcome goes to the worker's script before this returns.
EMSCRIPTEN_KEEPALIVE void veltrane_run_table(const char* fileName) {
    const veltrane::web::TableOutcome outcome =
        tableFitted ? veltrane::web::runTable(fileName, std::move(table), reportProgress)
                    : veltrane::web::noMemoryOutcome();
    table = std::string();
    tableFitted = false;
    const veltrane::batch::BesideSummary& summary = outcome.summary;
    reportOutcome(summary.outcome == veltrane::batch::BesideOutcome::written, outcome.summaryText.c_str(),
                  outcome.resultTable.data(), static_cast<double>(outcome.resultTable.size()),
                  summary.resultsPath.c_str(), outcome.sheet ? outcome.sheet->data() : nullptr,
                  outcome.sheet ? static_cast<double>(outcome.sheet->size()) : 0.0, summary.sheetPath.c_str());
}

}  // extern "C"
