#pragma once
// An Excel workbook (.xlsx, .xlsm) read as rows of cells: the sheet named 工况 when there is
// one, else the first; its cells as the text a table of cases holds. Numbers come as the
// shortest text that reads back to the double the workbook stores, strings shared or inline
// as their text; booleans, errors and formulas without a stored result are marked, for the
// row that holds them to fail. Read from the archive's bytes, whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/xml_reader.h"
#include "workbook/zip_archive.h"

namespace veltrane::workbook {

// Excel's own limits: rows and columns of a sheet, characters (UTF-16 units) of a cell.
inline constexpr std::uint32_t kMostRows = 1048576;
inline constexpr std::uint32_t kMostColumns = 16384;
inline constexpr std::size_t kLongestCell = 32767;

enum class CellKind {
    value,          // a number, a string, or a formula's stored result
    boolean,        // text "TRUE" or "FALSE"
    error,          // text as Excel shows it: "#DIV/0!", "#N/A"
    noStoredValue,  // a formula never calculated (text empty)
};

struct Cell {
    std::uint32_t column = 0;  // from 0 (A)
    CellKind kind = CellKind::value;
    std::string text;
};

struct SheetRow {
    std::uint32_t number = 0;  // the sheet's own, from 1
    std::vector<Cell> cells;   // in column order, empty cells left out
};

// "A", "Z", "AA"; "C7".
std::string columnName(std::uint32_t column);
std::string cellName(std::uint32_t column, std::uint32_t row);

// What a file's first bytes say it is: a zip archive (a workbook, or any other), or a
// compound document, the container of an old .xls and of an encrypted workbook.
bool looksLikeZip(std::string_view start);
bool looksLikeCompoundDocument(std::string_view start);
// Why a compound document is not read: an encrypted workbook, or an old .xls.
[[noreturn]] void refuseCompoundDocument(std::string_view bytes);

class Workbook {
public:
    // WorkbookError when the archive or the workbook's parts are damaged.
    explicit Workbook(std::string bytes);
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    const std::string& sheetName() const { return sheetName_; }
    // The next row that has a cell; false after the last. WorkbookError on damage, on a row
    // past kMostRows and on a cell longer than kLongestCell.
    bool next(SheetRow& row);
    // The share of the sheet read so far, from 0 to 1.
    double shareRead() const;

private:
    void readCell(SheetRow& row);
    void findSheetData();

    ZipArchive archive_;
    std::vector<std::string> sharedStrings_;
    std::string sheetName_;
    std::string sheetPart_;
    std::string sheetXml_;
    std::optional<XmlReader> sheet_;
    std::size_t sheetDataDepth_ = 0;
    std::uint32_t lastRow_ = 0;
    bool ended_ = false;
};

}  // namespace veltrane::workbook
