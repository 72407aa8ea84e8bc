// What the page's table worker calls: room for the table's bytes, then the run, which reports
// its progress and its outcome back to the worker's script (web/table_worker.js).

#include <emscripten.h>

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "web/table_run.h"
#include "workbook/handed_over.h"
#include "workbook/workbook.h"
#include "workbook/workbook_error.h"

namespace {

// Bytes the worker copies in, in room made beforehand for as many as it has.
struct Room {
    std::string bytes;
    bool fitted = false;

    // Null when there is not enough memory.
    char* make(double size) {
        clear();
        try {
            bytes.assign(static_cast<std::size_t>(size), '\0');
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        fitted = true;
        return bytes.data();
    }
    // The bytes, handed on; the room is empty again.
    std::string take() {
        std::string taken = std::move(bytes);
        clear();
        return taken;
    }
    void clear() {
        bytes = std::string();
        fitted = false;
    }
};

// The table, handed to the run, which frees it; the piezometers' readings beside it, when the
// engineer gave a table of them; the part of a workbook the worker is inflating into.
Room table, readings, part;
// The listing of the workbook's parts.
std::string parts;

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
EMSCRIPTEN_KEEPALIVE char* veltrane_table_room(double size) { return table.make(size); }

// Room for the readings' table of size bytes; null when there is not enough memory.
EMSCRIPTEN_KEEPALIVE char* veltrane_readings_room(double size) { return readings.make(size); }

// The parts of the workbook in the room the worker must inflate, one a line: name, offset,
// packed size and the most it may unpack to, between tabs. Only the XML of the package: its
// pictures are no cells. Empty for a text table, or one whose archive the run will refuse.
EMSCRIPTEN_KEEPALIVE const char* veltrane_workbook_parts() {
    parts.clear();
    if (!table.fitted || !veltrane::workbook::looksLikeZip(table.bytes)) return parts.c_str();
    try {
        const veltrane::workbook::ZipArchive archive{std::string(table.bytes)};
        for (const auto& entry : archive.deflatedEntries())
            if (entry.name.ends_with(".xml") || entry.name.ends_with(".rels"))
                parts += entry.name + '\t' + std::to_string(entry.offset) + '\t' + std::to_string(entry.packedSize) +
                         '\t' + std::to_string(entry.mostBytes) + '\n';
    } catch (const veltrane::workbook::WorkbookError&) {
        parts.clear();
    } catch (const std::bad_alloc&) {
        parts.clear();
    }
    return parts.c_str();
}

// Room for a part's inflated bytes; null when there is not enough memory.
EMSCRIPTEN_KEEPALIVE char* veltrane_part_room(double size) { return part.make(size); }

// The part in the room, by its name, as the browser inflated it: outcome 0 inflated, 1 beyond
// its limit, 2 damaged.
EMSCRIPTEN_KEEPALIVE void veltrane_hand_over_part(const char* name, int outcome) {
    veltrane::workbook::handOver(name, part.take(), static_cast<veltrane::workbook::InflateOutcome>(outcome));
}

// The table in the room, by the name of its file (UTF-8), run whole with the readings' table
// in its room when readingsName (UTF-8) is not empty (or, when either did not fit, the reason
// why not); the outcome goes to the worker's script before this returns.
EMSCRIPTEN_KEEPALIVE void veltrane_run_table(const char* fileName, const char* readingsName) {
    const bool withReadings = *readingsName != '\0';
    const bool fitted = table.fitted && (readings.fitted || !withReadings);
    std::optional<veltrane::web::NamedTable> readingsTable;
    if (withReadings) readingsTable = veltrane::web::NamedTable{readingsName, readings.take()};
    const veltrane::web::TableOutcome outcome =
        fitted ? veltrane::web::runTable(fileName, table.take(), reportProgress, std::move(readingsTable))
               : veltrane::web::noMemoryOutcome();
    table.clear();
    readings.clear();
    veltrane::workbook::forgetHandedOver();
    const veltrane::batch::BesideSummary& summary = outcome.summary;
    reportOutcome(summary.outcome == veltrane::batch::BesideOutcome::written, outcome.summaryText.c_str(),
                  outcome.resultTable.data(), static_cast<double>(outcome.resultTable.size()),
                  summary.resultsPath.c_str(), outcome.sheet ? outcome.sheet->data() : nullptr,
                  outcome.sheet ? static_cast<double>(outcome.sheet->size()) : 0.0, summary.sheetPath.c_str());
}

}  // extern "C"
