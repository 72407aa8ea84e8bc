#include "batch/table_beside.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

#include "batch/batch_run.h"
#include "batch/result_table.h"
#include "batch/run_error.h"
#include "batch/sheet_writer.h"
#include "files/output_file.h"
#include "files/streams.h"
#include "veltrane/version.h"

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;

std::string utf8Of(const fs::path& path) { return reinterpret_cast<const char*>(path.u8string().c_str()); }

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The table's extension as written, when it is one a table is picked by; the open dialogs
// offer exactly these.
std::string tableExtension(const fs::path& table) {
    const std::string extension = utf8Of(table.extension());
    const std::string lower = lowerCase(extension);
    return lower == ".csv" || lower == ".tsv" || lower == ".txt" ? extension : std::string();
}

// A .tsv is tab-separated and a .csv comma-separated; any other table is tab-separated when
// its first line holds a tab, as a spreadsheet's "text (tab-separated)" export does.
char delimiterOf(const std::string& tableUtf8) {
    const std::string lower = lowerCase(tableExtension(files::pathFromUtf8(tableUtf8)));
    if (lower == ".tsv") return '\t';
    if (lower == ".csv") return ',';
    files::Result<files::InputFile> file = files::InputFile::open(tableUtf8);
    if (!file.ok()) return ',';  // the run itself reports why the table cannot be read
    char start[4096];
    const files::Result<std::size_t> read = file.value().read(start, sizeof start);
    const std::string_view text(start, read.ok() ? read.value() : 0);
    return text.substr(0, text.find('\n')).find('\t') != std::string_view::npos ? '\t' : ',';
}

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

// Why each row failed, one line a row (empty when it computed), so that the run's own thread
// can number the rows in order and keep the first few.
class FailedRows : public RowWriter {
public:
    void begin(const TableHeader&) override {}
    std::unique_ptr<RowRenderer> renderer() const override { return std::make_unique<Reasons>(); }
    void write(std::string_view rendered) override {
        for (std::size_t at = 0; at < rendered.size();) {
            const std::size_t end = rendered.find('\n', at);
            ++rows_;
            if (end > at && named.size() < kFailedRowsNamed)
                named.push_back({rows_ + 1, std::string(rendered.substr(at, end - at))});
            at = end + 1;
        }
    }

    std::vector<FailedRow> named;

private:
    class Reasons : public RowRenderer {
    public:
        void render(const ComputedRow& row, std::string& out) override {
            if (!row.computed) out += row.reason;
            out += '\n';
        }
    };
    std::uint64_t rows_ = 0;
};

// The sheet while the table has at most kMostSheetCases cases. Beyond that there is none: what
// it held is given back and no further row is made into a page.
class SheetWhileSmall : public RowWriter {
public:
    void begin(const TableHeader& header) override { sheet_->begin(header); }
    std::unique_ptr<RowRenderer> renderer() const override {
        return std::make_unique<Pages>(sheet_->renderer(), tooLarge_);
    }
    void write(std::string_view rendered) override {
        if (!sheet_) return;
        try {
            sheet_->write(rendered);
        } catch (const RunError&) {  // the one thing a sheet refuses: one case too many
            sheet_.reset();
            tooLarge_ = true;
        }
    }

    // The whole sheet, or nothing when the table had too many cases.
    const SheetWriter* sheet() const { return sheet_ ? &*sheet_ : nullptr; }

private:
    class Pages : public RowRenderer {
    public:
        Pages(std::unique_ptr<RowRenderer> pages, const std::atomic<bool>& tooLarge)
            : pages_(std::move(pages)), tooLarge_(tooLarge) {}
        void reserve(std::string& out, std::size_t textBytes, std::size_t rows) const override {
            if (!tooLarge_) pages_->reserve(out, textBytes, rows);
        }
        void render(const ComputedRow& row, std::string& out) override {
            if (!tooLarge_) pages_->render(row, out);
        }

    private:
        std::unique_ptr<RowRenderer> pages_;
        const std::atomic<bool>& tooLarge_;
    };

    std::optional<SheetWriter> sheet_{std::in_place, kVersionText};
    std::atomic<bool> tooLarge_ = false;
};

BesideSummary run(const std::string& tableUtf8, TableBesideListener& listener) {
    const BesideFiles beside = filesBeside(tableUtf8);
    const char delimiter = delimiterOf(tableUtf8);
    std::optional<files::InputFile> table(valueOrRaise(files::InputFile::open(tableUtf8)));

    std::vector<std::string> existing;
    for (const std::string* name : {&beside.results, &beside.sheet})
        if (somethingIsAt(*name)) existing.push_back(*name);
    if (!existing.empty() && !listener.mayReplace(existing)) return endedEarly(BesideOutcome::notReplaced);

    // Opened before the table is read, so that a folder that cannot be written to is
    // reported before any work is done.
    files::OutputFile results = valueOrRaise(files::OutputFile::open(beside.results));
    files::OutputFile sheetFile = valueOrRaise(files::OutputFile::open(beside.sheet));

    ResultTable resultTable(results);
    SheetWhileSmall sheet;
    FailedRows failedRows;
    RowWriter* const writers[] = {&resultTable, &sheet, &failedRows};
    ProgressToListener progress(listener, table->size());
    const RunOptions options{delimiter, computeThreadsFor(table->size()), std::nullopt};
    const RunSummary summary = runBatch(*table, writers, options, &progress);
    if (listener.cancelRequested()) throw Cancelled();

    if (sheet.sheet() != nullptr) sheet.sheet()->finish(sheetFile);
    // Both on the disk before either replaces its target: a disk that fills up leaves both
    // targets as they were.
    raiseOnFailure(results.finish());
    raiseOnFailure(sheetFile.finish());
    if (listener.cancelRequested()) throw Cancelled();
    // Windows renames nothing over a file that is still open.
    table.reset();
    raiseOnFailure(results.commit());
    if (sheet.sheet() != nullptr) raiseOnFailure(sheetFile.commit());

    BesideSummary written;
    written.computed = summary.rows - summary.failedRows;
    written.failed = summary.failedRows;
    written.firstFailures = std::move(failedRows.named);
    written.resultsPath = beside.results;
    if (sheet.sheet() != nullptr) written.sheetPath = beside.sheet;
    return written;
}

}  // namespace

BesideFiles filesBeside(const std::string& tableUtf8) {
    const fs::path table = files::pathFromUtf8(tableUtf8);
    const std::string extension = tableExtension(table);
    const fs::path name = table.parent_path() / table.stem();
    return {utf8Of(name) + "-结果" + (extension.empty() ? ".csv" : extension), utf8Of(name) + "-计算书.html"};
}

std::string summaryText(const BesideSummary& summary) {
    using std::to_string;
    switch (summary.outcome) {
    case BesideOutcome::refused:
        return "批量计算未能完成，没有写入任何文件。\n\n" + summary.refusal;
    case BesideOutcome::notReplaced:
    case BesideOutcome::cancelled:
        return {};
    case BesideOutcome::written:
        break;
    }
    std::string text = summary.failed == 0 ? "全部 " + to_string(summary.computed) + " 个工况均已计算。"
                                           : "已计算 " + to_string(summary.computed) + " 个工况，" +
                                                 to_string(summary.failed) + " 个未能计算。";
    if (!summary.firstFailures.empty()) {
        text += "\n\n未能计算的工况：";
        for (const FailedRow& failed : summary.firstFailures)
            text += "\n第 " + to_string(failed.row) + " 行：" + failed.reason;
        if (summary.failed > summary.firstFailures.size())
            text +=
                "\n另有 " + to_string(summary.failed - summary.firstFailures.size()) + " 个，原因见结果表的 error 列。";
    }
    text += "\n\n结果表：" + summary.resultsPath;
    text += summary.sheetPath.empty() ? "\n表中工况超过 " + to_string(kMostSheetCases) + " 个，没有生成计算书。"
                                      : "\n计算书：" + summary.sheetPath;
    return text;
}

std::string replaceQuestion(std::span<const std::string> existingUtf8) {
    std::string text = existingUtf8.size() == 1 ? "这个文件已经存在：\n" : "这些文件已经存在：\n";
    for (const std::string& name : existingUtf8) text += "\n" + name;
    return text + "\n\n要替换吗？";
}

BesideSummary runTableBeside(const std::string& tableUtf8, TableBesideListener& listener) {
    try {
        return run(tableUtf8, listener);
    } catch (const Cancelled&) {
        return endedEarly(BesideOutcome::cancelled);
    } catch (const RunError& error) {
        return endedEarly(BesideOutcome::refused, error.what());
    } catch (const std::bad_alloc&) {
        return endedEarly(BesideOutcome::refused, "内存不足，计算没有完成");
    }
}

}  // namespace veltrane::batch
