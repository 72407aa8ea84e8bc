#include "batch/program.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/file_messages.h"
#include "batch/progress_bar.h"
#include "batch/result_table.h"
#include "batch/run_error.h"
#include "batch/sheet_writer.h"
#include "files/file_identity.h"
#include "files/local_date.h"
#include "files/output_file.h"
#include "files/scratch_file.h"
#include "files/streams.h"
#include "veltrane/version.h"

namespace veltrane::batch {
namespace {

using files::InputFile;
using files::OutputFile;

unsigned threadsFor(const CommandLine& line, const InputFile* file) {
    if (line.threads) return *line.threads;
    return computeThreadsFor(file == nullptr ? 0 : file->size(), line.fem);
}

// The sheet replaces neither the table nor the rows' file, nor a standard stream's file. The
// result table may replace its own input: it holds it whole.
void refuseSheetOverOtherFiles(const CommandLine& line) {
    if (!line.sheet) return;
    const std::string& sheet = *line.sheet;
    const bool rowsToStandardOutput =
        !line.output || files::namesStandardStream(*line.output, files::StandardStream::output);
    if (line.input)
        refuseSheetOverTable(sheet, *line.input);
    else if (files::namesStandardStream(sheet, files::StandardStream::input))
        refuseSheetThatIsTheTable(sheet);
    if (line.output) refuseSheetOverResults(sheet, *line.output);
    if (rowsToStandardOutput && files::namesStandardStream(sheet, files::StandardStream::output))
        throw RunError("计算书 " + sheet + " 就是标准输出写入的文件；请另取一个文件名");
}

// Rows that wait until they may be written, put aside in a scratch file: however many and
// however long, they take no memory.
class HeldOutput : public files::ByteSink {
public:
    HeldOutput(files::ByteSink& target, files::ScratchFile scratch) : target_(target), scratch_(std::move(scratch)) {}
    files::Status write(std::string_view bytes) override { return scratch_.write(bytes); }
    void textEncoding(TextEncoding encoding) override { target_.textEncoding(encoding); }
    files::Status release() {
        if (files::Status rewound = scratch_.rewind(); !rewound.ok()) return rewound;
        std::vector<char> piece(kPieceBytes);
        for (;;) {
            const files::Result<std::size_t> got = scratch_.read(piece.data(), piece.size());
            if (!got.ok()) return got.error();
            if (got.value() == 0) return {};
            if (files::Status written = target_.write({piece.data(), got.value()}); !written.ok()) return written;
        }
    }

private:
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
    files::ByteSink& target_;
    files::ScratchFile scratch_;
};

// The run's last line, so that a failed row, or a row whose finite-element check was asked for
// and not done, is not noticed only by opening the result.
// Written when the results are in place: made without taking memory, and left out when a
// console finds no memory to convert it, so that it cannot fail a run that is done.
void tellSummary(ByteSink& error, const RunSummary& summary, bool fem) try {
    char unchecked[96] = "";
    if (fem)
        std::snprintf(unchecked, sizeof unchecked, "，有限元校核未做 %llu 个%s",
                      static_cast<unsigned long long>(summary.uncheckedRows),
                      summary.uncheckedRows > 0 ? "（原因见 femError 列）" : "");
    char sheet[160] = "";
    if (!summary.sheetName.empty())
        std::snprintf(sheet, sizeof sheet, "读的是工作表“%.96s”，", summary.sheetName.c_str());
    char line[384];
    const int length =
        std::snprintf(line, sizeof line, "veltrane-batch: %s共 %llu 个工况，算出 %llu 个，出错 %llu 个%s%s\n", sheet,
                      static_cast<unsigned long long>(summary.rows),
                      static_cast<unsigned long long>(summary.rows - summary.failedRows),
                      static_cast<unsigned long long>(summary.failedRows),
                      summary.failedRows > 0 ? "（原因见 error 列）" : "", unchecked);
    // A standard error that takes no message does not change what the run did.
    static_cast<void>(error.write(std::string_view(line, static_cast<std::size_t>(length))));
} catch (const std::bad_alloc&) {
}

int run(const CommandLine& line, const StandardStreams& streams) {
    if (line.help) {
        raiseOnFailure(streams.output.write(helpText()));
        return kAllRowsComputed;
    }
    if (line.version) {
        raiseOnFailure(streams.output.write(std::string(kVersionText) + "\n"));
        return kAllRowsComputed;
    }
    refuseSheetOverOtherFiles(line);

    std::optional<InputFile> inputFile;
    if (line.input) inputFile.emplace(valueOrRaise(InputFile::open(*line.input)));
    // Created before the input is read, so that a place that cannot be written to is
    // reported before any work is done.
    std::optional<OutputFile> outputFile;
    if (line.output && !files::namesStandardStream(*line.output, files::StandardStream::output))
        outputFile.emplace(valueOrRaise(OutputFile::open(*line.output)));
    std::optional<OutputFile> sheetFile;
    if (line.sheet) sheetFile.emplace(valueOrRaise(OutputFile::open(*line.sheet)));

    ByteSource& input = inputFile ? static_cast<ByteSource&>(*inputFile) : streams.input;
    std::optional<ObservedReadings> readings;
    if (line.observed) {
        InputFile observed = valueOrRaise(InputFile::open(*line.observed));
        readings.emplace(ObservedReadings::read(observed, line.tabSeparated ? '\t' : ',', *line.observed));
    }
    // A table of too many cases for a sheet is refused with nothing written. Files are written
    // all or nothing anyway; rows for standard output wait until the table has been read
    // (a sheet has at most kMostSheetCases of them), and so do they until every reading has found its case.
    std::optional<HeldOutput> heldOutput;
    if ((line.sheet || line.observed) && !outputFile)
        heldOutput.emplace(streams.output, valueOrRaise(files::ScratchFile::create()));
    ByteSink& output = outputFile   ? static_cast<ByteSink&>(*outputFile)
                       : heldOutput ? static_cast<ByteSink&>(*heldOutput)
                                    : streams.output;

    // Rows written to the terminal the bar is drawn on would run through it.
    const bool rowsOnTerminal = !outputFile && streams.outputIsTerminal;
    std::optional<ProgressBar> progress;
    if (inputFile && inputFile->size() > 0 && streams.errorIsTerminal && !rowsOnTerminal)
        progress.emplace(streams.error, inputFile->size());

    ResultTable resultTable(output, line.fem);
    std::optional<SheetWriter> sheet;
    std::vector<RowWriter*> writers{&resultTable};
    if (line.sheet) writers.push_back(&sheet.emplace(kVersionText, files::todaysLocalDate()));
    const RunOptions options{line.tabSeparated ? '\t' : ',', threadsFor(line, inputFile ? &*inputFile : nullptr),
                             line.encoding, line.fem, readings ? &*readings : nullptr};
    const RunSummary summary = runBatch(input, writers, options, progress ? &*progress : nullptr);
    // Read whole: closed before the results are finished, since Windows replaces no file that
    // is still open, and the result may replace its own input.
    inputFile.reset();
    if (progress) progress->finish();
    if (heldOutput) raiseOnFailure(heldOutput->release());
    if (sheetFile) sheet->finish(*sheetFile);
    // Both results on the disk before either replaces its target: a disk that fills up leaves
    // both targets as they were.
    if (outputFile) raiseOnFailure(outputFile->finish());
    // Rows to a standard output that fails stop the run before the sheet is placed.
    if (sheetFile && !outputFile) raiseOnFailure(streams.output.flush());
    if (sheetFile) raiseOnFailure(sheetFile->finish());
    if (outputFile) raiseOnFailure(outputFile->commit());
    // Two renames cannot be one step: a sheet whose place was taken in the meantime fails
    // after the results replaced their file, and the engineer must hear that they did.
    if (sheetFile) {
        if (const files::Status placed = sheetFile->commit(); !placed.ok()) {
            if (!outputFile) raiseOnFailure(placed);
            throw RunError("结果已写入 " + *line.output + "，计算书没有写入：" + files::messageFor(placed.error()));
        }
    }
    tellSummary(streams.error, summary, line.fem);
    return summary.failedRows == 0 ? kAllRowsComputed : kSomeRowsFailed;
}

}  // namespace

int runProgram(std::span<const std::string> arguments, const StandardStreams& streams) {
    // A standard error that is closed or full takes no message; the status still tells.
    const auto tell = [&](std::string_view message) { static_cast<void>(streams.error.write(message)); };
    try {
        return run(parseCommandLine(arguments), streams);
    } catch (const RunError& error) {
        tell(std::string("veltrane-batch: ") + error.what() + "\n");
        return kRunFailed;
    } catch (const std::bad_alloc&) {
        // The run's buffers are gone by now; the message is a literal, which needs no memory.
        tell("veltrane-batch: 内存不足，计算没有完成\n");
        return kRunFailed;
    }
}

}  // namespace veltrane::batch
