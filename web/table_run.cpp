#include "web/table_run.h"

#include <new>
#include <optional>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/result_table.h"
#include "batch/run_error.h"
#include "batch/sheet_writer.h"
#include "files/memory_streams.h"
#include "veltrane/version.h"

namespace veltrane::web {
namespace {

// A renderer of the sheet's rows that stops once the sheet has been given up.
class RendererUntilRefused : public batch::RowRenderer {
public:
    RendererUntilRefused(std::unique_ptr<batch::RowRenderer> rows, const bool& refused)
        : rows_(std::move(rows)), refused_(refused) {}
    void reserve(std::string& out, std::size_t textBytes, std::size_t rows) const override {
        if (!refused_) rows_->reserve(out, textBytes, rows);
    }
    void render(const batch::ComputedRow& row, std::string& out) override {
        if (!refused_) rows_->render(row, out);
    }

private:
    std::unique_ptr<batch::RowRenderer> rows_;
    const bool& refused_;
};

// The sheet as long as the table stays within the cases a sheet may have; past them it
// drops what it has and keeps the reason, and the run goes on for the result table.
class SheetWhileSmallEnough : public batch::RowWriter {
public:
    void begin(const batch::TableHeader& header) override { sheet_->begin(header); }
    std::unique_ptr<batch::RowRenderer> renderer() const override {
        return std::make_unique<RendererUntilRefused>(sheet_->renderer(), refused_);
    }
    void write(std::string_view rendered) override {
        if (refused_) return;
        try {
            sheet_->write(rendered);
        } catch (const batch::RunError& tooMany) {
            refusal_ = tooMany.what();
            refused_ = true;
            sheet_.reset();
        }
    }

    // The whole sheet, or nothing and refusal() says why.
    std::optional<std::string> finish() const {
        if (refused_) return std::nullopt;
        files::MemorySink sink;
        sheet_->finish(sink);
        return std::move(sink.text);
    }
    const std::string& refusal() const { return refusal_; }

private:
    std::optional<batch::SheetWriter> sheet_{std::in_place, kVersionText};
    std::string refusal_;
    bool refused_ = false;
};

class ProgressToPage : public batch::ProgressListener {
public:
    explicit ProgressToPage(const TableProgress& progress) : progress_(progress) {}
    void advanced(std::uint64_t rowsWritten, std::uint64_t bytesRead) override {
        if (progress_) progress_(rowsWritten, bytesRead);
    }

private:
    const TableProgress& progress_;
};

}  // namespace

TableOutcome runTable(std::string table, const TableProgress& progress) {
    TableOutcome outcome;
    try {
        files::MemorySource source(std::move(table));
        files::MemorySink resultSink;
        batch::ResultTable resultTable(resultSink);
        SheetWhileSmallEnough sheet;
        batch::RowWriter* const writers[] = {&resultTable, &sheet};
        ProgressToPage listener(progress);
        // veltrane-batch's own choices for a table given without options: commas, the
        // encoding its start shows. One thread: the page's worker is one.
        const batch::RunSummary summary = batch::runBatch(source, writers, batch::RunOptions{}, &listener);
        outcome.rows = summary.rows;
        outcome.failedRows = summary.failedRows;
        outcome.sheet = sheet.finish();
        outcome.reason = sheet.refusal();
        outcome.resultTable = std::move(resultSink.text);
    } catch (const batch::RunError& error) {
        outcome = TableOutcome{};
        outcome.refused = true;
        outcome.reason = error.what();
    } catch (const std::bad_alloc&) {
        outcome = noMemoryOutcome();
    }
    return outcome;
}

TableOutcome noMemoryOutcome() {
    TableOutcome outcome;
    outcome.refused = true;
    outcome.reason = kNoMemoryReason;
    return outcome;
}

}  // namespace veltrane::web
