// The platform-free half of a table run beside its table: the names of the files beside it,
// how its fields are separated, and what the engineer is told. The page runs its tables with
// these too, where there are no files and no folders.

#include <optional>
#include <string_view>

#include "batch/sheet_writer.h"
#include "batch/table_beside.h"
#include "files/utf16.h"

namespace veltrane::batch {
namespace {

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The extension of a file name (no folder) as written, when it is one a table is picked by;
// the open dialogs offer exactly these. As a path's extension: from its last dot, which must
// not be its first character.
std::string tableExtension(std::string_view fileNameUtf8) {
    const std::size_t dot = fileNameUtf8.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || fileNameUtf8 == "..") return {};
    const std::string extension(fileNameUtf8.substr(dot));
    const std::string lower = lowerCase(extension);
    return lower == ".csv" || lower == ".tsv" || lower == ".txt" ? extension : std::string();
}

}  // namespace

BesideFiles namesBeside(std::string_view fileNameUtf8) {
    const std::string extension = tableExtension(fileNameUtf8);
    const std::size_t dot = fileNameUtf8.rfind('.');
    const std::string_view stem =
        dot == std::string_view::npos || dot == 0 || fileNameUtf8 == ".." ? fileNameUtf8 : fileNameUtf8.substr(0, dot);
    return {std::string(stem) + "-结果" + (extension.empty() ? ".csv" : extension), std::string(stem) + "-计算书.html"};
}

// A .tsv is tab-separated and a .csv comma-separated; any other table is tab-separated when
// its first line holds a tab, as a spreadsheet's "text (tab-separated)" export does.
char delimiterFor(std::string_view fileNameUtf8, std::string_view start) {
    const std::string lower = lowerCase(tableExtension(fileNameUtf8));
    if (lower == ".tsv") return '\t';
    if (lower == ".csv") return ',';
    // In UTF-16 the bytes of a tab and a line end occur inside other characters too ("三" is 09 4E).
    std::string decoded;
    if (const std::optional<files::Utf16Order> order = files::utf16Order(start)) {
        decoded = files::utf8FromUtf16(start.substr(files::utf16Mark(*order).size()), *order);
        start = decoded;
    }
    return start.substr(0, start.find('\n')).find('\t') != std::string_view::npos ? '\t' : ',';
}

std::string summaryText(const BesideSummary& summary) {
    using std::to_string;
    switch (summary.outcome) {
    case BesideOutcome::refused:
        if (!summary.resultsPath.empty())
            return "批量计算未能完成：结果表已写入，计算书没有写入。\n\n结果表：" + summary.resultsPath + "\n\n" +
                   summary.refusal;
        return "批量计算未能完成，没有写入任何文件。\n\n" + summary.refusal;
    case BesideOutcome::notReplaced:
    case BesideOutcome::cancelled:
        return {};
    case BesideOutcome::written:
        break;
    }
    std::string text = summary.sheetName.empty() ? "" : "读的是工作簿中的工作表“" + summary.sheetName + "”。";
    text += summary.failed == 0
                ? "全部 " + to_string(summary.computed) + " 个工况均已计算。"
                : "已计算 " + to_string(summary.computed) + " 个工况，" + to_string(summary.failed) + " 个未能计算。";
    // Of the check, only where a case was computed to be checked.
    if (summary.uncheckedRows && summary.computed > 0)
        text += *summary.uncheckedRows == 0
                    ? "有限元校核均已做完。"
                    : "有限元校核未做 " + to_string(*summary.uncheckedRows) + " 个，原因见结果表的 femError 列。";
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

}  // namespace veltrane::batch
