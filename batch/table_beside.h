#pragma once
// A table run from a window: the engineer points at a table, and its results and its
// calculation sheet appear beside it, "工况-结果.csv" and "工况-计算书.html" beside
// "工况.csv". The results are what veltrane-batch writes for that table, in the table's
// encoding; the sheet comes when the table has at most kMostSheetCases cases. Both files
// appear whole or not at all, and an existing one is replaced only when the front end says
// so. Everything happens on the calling thread; a window runs it on a thread of its own and
// answers the questions below from there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::batch {

// The files a run beside tableUtf8 writes, in UTF-8.
struct BesideFiles {
    std::string results;  // "<name>-结果" and the table's own extension (.csv when it has none of ours)
    std::string sheet;    // "<name>-计算书.html"
};
BesideFiles filesBeside(const std::string& tableUtf8);
// The same for a table's file name alone (no folder): the names beside it in its folder.
BesideFiles namesBeside(std::string_view fileNameUtf8);

// How the fields of a table of this file name (no folder) are separated, from the name and,
// where the name does not tell, from the table's first bytes (4 KiB are enough).
char delimiterFor(std::string_view fileNameUtf8, std::string_view start);

// What a front end answers while its table runs; every call comes on the running thread.
class TableBesideListener {
public:
    virtual ~TableBesideListener() = default;
    // Once, before anything is computed, when some of the files to be written are there
    // already: whether to replace them. No means nothing is written.
    virtual bool mayReplace(std::span<const std::string> existingUtf8) = 0;
    // After each batch of rows: the share of the table read, from 0 to 1.
    virtual void progressed(double share) = 0;
    // Asked between batches of rows and before the files are put in place: true stops the
    // run, and no file is left behind.
    virtual bool cancelRequested() = 0;
};

// A row that could not be computed: its row as a spreadsheet numbers it (the header is row 1)
// and why, worded as the result's error column has it.
struct FailedRow {
    std::uint64_t row = 0;
    std::string reason;
};

// How many failed rows a summary names; the result file names every one.
inline constexpr std::size_t kFailedRowsNamed = 5;

enum class BesideOutcome {
    written,      // the results, and the sheet when the table was small enough
    refused,      // a table veltrane-batch would refuse, or a file that cannot be read or written
    notReplaced,  // the front end kept the existing files
    cancelled,
};

struct BesideSummary {
    BesideOutcome outcome = BesideOutcome::written;
    std::uint64_t computed = 0;
    std::uint64_t failed = 0;
    std::vector<FailedRow> firstFailures;  // at most kFailedRowsNamed, in table order
    // With the finite-element check: the rows computed whose check was not done.
    std::optional<std::uint64_t> uncheckedRows;
    std::string resultsPath;  // when written, also when refused after the results were placed
    std::string sheetPath;    // when written; empty for a table of too many cases
    std::string refusal;      // when refused: veltrane-batch's reason, in Chinese
    std::string sheetName;    // when a workbook was read: its sheet that was
};

// Why a table that does not fit into memory was not run, as veltrane-batch says it.
inline constexpr std::string_view kNoMemoryReason = "内存不足，计算没有完成";

// fem: each computed row checked by the finite-element solution too (veltrane-batch --fem).
BesideSummary runTableBeside(const std::string& tableUtf8, TableBesideListener& listener, bool fem = false);

// What the engineer is told when a run has written its files or was refused, in Chinese, for
// a window's summary box or a console: how many cases computed and failed (and, with the
// finite-element check, how many were not checked), the first few reasons, and the files
// written (or why nothing was). Empty for a run the engineer stopped.
std::string summaryText(const BesideSummary& summary);

// The question before existing files are replaced, naming them.
std::string replaceQuestion(std::span<const std::string> existingUtf8);

}  // namespace veltrane::batch
