#include "web/table_run.h"

#include <algorithm>
#include <new>

#include "batch/batch_run.h"
#include "batch/beside_writers.h"
#include "batch/result_table.h"
#include "batch/run_error.h"
#include "files/local_date.h"
#include "files/memory_streams.h"

namespace veltrane::web {
namespace {

// As much of a table's start as tells its delimiter.
constexpr std::size_t kStartLooked = 4096;

class ProgressToPage : public batch::ProgressListener {
public:
    ProgressToPage(const TableProgress& progress, std::uint64_t tableBytes)
        : progress_(progress), tableBytes_(tableBytes) {}
    void advanced(std::uint64_t, std::uint64_t bytesRead) override {
        if (progress_ && tableBytes_ > 0) progress_(std::min(1.0, double(bytesRead) / double(tableBytes_)));
    }

private:
    const TableProgress& progress_;
    std::uint64_t tableBytes_;
};

TableOutcome refused(std::string reason) {
    TableOutcome outcome;
    outcome.summary.outcome = batch::BesideOutcome::refused;
    outcome.summary.refusal = std::move(reason);
    outcome.summaryText = batch::summaryText(outcome.summary);
    return outcome;
}

char delimiterOf(std::string_view fileNameUtf8, std::string_view table) {
    return batch::delimiterFor(fileNameUtf8, table.substr(0, kStartLooked));
}

}  // namespace

TableOutcome runTable(std::string_view fileNameUtf8, std::string table, const TableProgress& progress,
                      std::optional<NamedTable> readings) {
    try {
        // Read whole before any case: a readings table that cannot be read costs no computing.
        std::optional<batch::ObservedReadings> observed;
        if (readings) {
            const char delimiter = delimiterOf(readings->fileNameUtf8, readings->bytes);
            files::MemorySource readingsSource(std::move(readings->bytes));
            observed.emplace(batch::ObservedReadings::read(readingsSource, delimiter, readings->fileNameUtf8));
        }
        const bool fem = observed.has_value();
        const batch::BesideFiles names = batch::namesBeside(fileNameUtf8);
        const batch::RunOptions options{delimiterOf(fileNameUtf8, table), 1, std::nullopt, fem,
                                        observed ? &*observed : nullptr};
        ProgressToPage listener(progress, table.size());
        files::MemorySource source(std::move(table));
        files::MemorySink results;
        batch::ResultTable resultTable(results, fem);
        batch::SheetWhileSmall sheet(files::todaysLocalDate());
        batch::FailedRows failedRows;
        batch::RowWriter* const writers[] = {&resultTable, &sheet, &failedRows};
        const batch::RunSummary run = batch::runBatch(source, writers, options, &listener);

        TableOutcome outcome;
        outcome.summary.computed = run.rows - run.failedRows;
        outcome.summary.failed = run.failedRows;
        if (fem) outcome.summary.uncheckedRows = run.uncheckedRows;
        outcome.summary.firstFailures = std::move(failedRows.named);
        outcome.summary.sheetName = run.sheetName;
        outcome.summary.resultsPath = names.results;
        outcome.resultTable = std::move(results.text);
        if (sheet.sheet() != nullptr) {
            files::MemorySink pages;
            sheet.sheet()->finish(pages);
            outcome.sheet = std::move(pages.text);
            outcome.summary.sheetPath = names.sheet;
        }
        outcome.summaryText = batch::summaryText(outcome.summary);
        return outcome;
    } catch (const batch::RunError& error) {
        return refused(error.what());
    } catch (const std::bad_alloc&) {
        return noMemoryOutcome();
    }
}

TableOutcome noMemoryOutcome() { return refused(std::string(batch::kNoMemoryReason)); }

}  // namespace veltrane::web
