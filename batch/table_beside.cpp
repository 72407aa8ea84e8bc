#include "batch/table_beside.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

#include "batch/batch_run.h"
#include "batch/beside_writers.h"
#include "batch/file_messages.h"
#include "batch/result_table.h"
#include "batch/run_error.h"
#include "files/local_date.h"
#include "files/output_file.h"
#include "files/streams.h"

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;

std::string utf8Of(const fs::path& path) { return reinterpret_cast<const char*>(path.u8string().c_str()); }

// The table read once from its start: the first bytes, which tell its delimiter, are handed
// to the run again before the rest. A table that arrives through a pipe cannot be opened twice.
class PeekedTable : public files::ByteSource {
public:
    explicit PeekedTable(files::InputFile file) : file_(std::move(file)) {
        const files::Result<std::size_t> count = file_.read(start_, sizeof start_);
        if (count.ok())
            length_ = count.value();
        else
            failure_ = count.error();
    }
    files::Result<std::size_t> read(char* data, std::size_t size) override {
        if (failure_) return *failure_;
        if (at_ == length_) return file_.read(data, size);
        const std::size_t count = std::min(size, length_ - at_);
        std::copy_n(start_ + at_, count, data);
        at_ += count;
        return count;
    }
    std::string_view start() const { return {start_, length_}; }
    std::uint64_t size() const { return file_.size(); }

private:
    files::InputFile file_;
    char start_[4096];
    std::size_t length_ = 0;
    std::size_t at_ = 0;
    std::optional<files::FileError> failure_;  // reading the start failed: the run says so
};

bool somethingIsAt(const std::string& nameUtf8) {
    std::error_code error;
    return fs::symlink_status(files::pathFromUtf8(nameUtf8), error).type() != fs::file_type::not_found;
}

struct Cancelled {};

// A run that ended before writing anything.
BesideSummary endedEarly(BesideOutcome outcome, std::string refusal = {}) {
    BesideSummary summary;
    summary.outcome = outcome;
    summary.refusal = std::move(refusal);
    return summary;
}

// The run's progress handed to the front end, which may stop it there.
class ProgressToListener : public ProgressListener {
public:
    ProgressToListener(TableBesideListener& listener, std::uint64_t tableBytes)
        : listener_(listener), tableBytes_(tableBytes) {}

    void advanced(std::uint64_t, std::uint64_t bytesRead) override {
        if (tableBytes_ > 0) listener_.progressed(std::min(1.0, double(bytesRead) / double(tableBytes_)));
        if (listener_.cancelRequested()) throw Cancelled();
    }

private:
    TableBesideListener& listener_;
    std::uint64_t tableBytes_;
};

BesideSummary run(const std::string& tableUtf8, TableBesideListener& listener, bool fem) {
    const BesideFiles beside = filesBeside(tableUtf8);
    // Names beside the table may be links, hard or symbolic: neither file may land on the
    // table, nor the one on the other.
    refuseResultsOverTable(beside.results, tableUtf8);
    refuseSheetOverTable(beside.sheet, tableUtf8);
    refuseSheetOverResults(beside.sheet, beside.results);
    std::optional<PeekedTable> table(std::in_place, valueOrRaise(files::InputFile::open(tableUtf8)));
    const char delimiter = delimiterFor(utf8Of(files::pathFromUtf8(tableUtf8).filename()), table->start());

    // Opened before the question and before the table is read, so that a folder, a pipe or a
    // device where a file is to go, or a folder that cannot be written to, is refused at once
    // rather than after a yes or after the work.
    std::vector<std::string> existing;
    for (const std::string* name : {&beside.results, &beside.sheet})
        if (somethingIsAt(*name)) existing.push_back(*name);
    const auto openBeside = [](const std::string& name) {
        return valueOrRaise(files::OutputFile::open(name, files::OutputFile::Temporary::unnamedWherePossible,
                                                    files::OutputFile::Target::regularFile));
    };
    files::OutputFile results = openBeside(beside.results);
    files::OutputFile sheetFile = openBeside(beside.sheet);
    if (!existing.empty() && !listener.mayReplace(existing)) return endedEarly(BesideOutcome::notReplaced);

    ResultTable resultTable(results, fem);
    SheetWhileSmall sheet(files::todaysLocalDate());
    FailedRows failedRows;
    RowWriter* const writers[] = {&resultTable, &sheet, &failedRows};
    ProgressToListener progress(listener, table->size());
    const RunOptions options{delimiter, computeThreadsFor(table->size(), fem), std::nullopt, fem};
    const RunSummary summary = runBatch(*table, writers, options, &progress);
    // Windows replaces no file that is still open.
    table.reset();
    if (listener.cancelRequested()) throw Cancelled();

    if (sheet.sheet() != nullptr) sheet.sheet()->finish(sheetFile);
    // Both on the disk before either replaces its target: a disk that fills up leaves both
    // targets as they were.
    raiseOnFailure(results.finish());
    if (sheet.sheet() != nullptr) raiseOnFailure(sheetFile.finish());
    if (listener.cancelRequested()) throw Cancelled();
    raiseOnFailure(results.commit());
    // Two renames cannot be one step: a sheet whose place was taken in the meantime fails
    // after the results are in place, and the engineer must hear that they are.
    if (sheet.sheet() != nullptr) {
        if (const files::Status placed = sheetFile.commit(); !placed.ok()) {
            BesideSummary resultsOnly = endedEarly(BesideOutcome::refused, files::messageFor(placed.error()));
            resultsOnly.resultsPath = beside.results;
            return resultsOnly;
        }
    }

    BesideSummary written;
    written.computed = summary.rows - summary.failedRows;
    written.failed = summary.failedRows;
    written.firstFailures = std::move(failedRows.named);
    if (fem) written.uncheckedRows = summary.uncheckedRows;
    written.resultsPath = beside.results;
    written.sheetName = summary.sheetName;
    if (sheet.sheet() != nullptr) written.sheetPath = beside.sheet;
    return written;
}

}  // namespace

BesideFiles filesBeside(const std::string& tableUtf8) {
    const fs::path table = files::pathFromUtf8(tableUtf8);
    const BesideFiles names = namesBeside(utf8Of(table.filename()));
    const fs::path folder = table.parent_path();
    return {utf8Of(folder / files::pathFromUtf8(names.results)), utf8Of(folder / files::pathFromUtf8(names.sheet))};
}

BesideSummary runTableBeside(const std::string& tableUtf8, TableBesideListener& listener, bool fem) {
    try {
        return run(tableUtf8, listener, fem);
    } catch (const Cancelled&) {
        return endedEarly(BesideOutcome::cancelled);
    } catch (const RunError& error) {
        return endedEarly(BesideOutcome::refused, error.what());
    } catch (const std::bad_alloc&) {
        return endedEarly(BesideOutcome::refused, std::string(kNoMemoryReason));
    }
}

}  // namespace veltrane::batch
