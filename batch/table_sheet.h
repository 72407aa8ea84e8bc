#pragma once
// veltrane-batch --sheet: the calculation sheet of a whole table, one page per row. The table
// is held in memory, so that one too long for a browser is refused before anything is
// written and the rows can be read a second time for the sheet.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch/file_messages.h"

namespace veltrane::batch {

// A browser opens a sheet of this many cases (some 40 MB) without trouble; beyond it, pages
// take minutes to lay out and print.
inline constexpr std::size_t kMostSheetCases = 2000;

struct TableInMemory {
    std::string text;      // the input, byte for byte
    std::size_t rows = 0;  // records after the header
    TextEncoding encoding = TextEncoding::Utf8;
};

// Reads the whole table, in the encoding given or the one its start shows. Raises RunError
// as soon as it has more than kMostSheetCases rows, and for malformed text, as the run would.
TableInMemory readTableForSheet(ByteSource& source, char delimiter,
                                std::optional<TextEncoding> encoding = std::nullopt);

// The sheet of a table that runBatch has read without a RunError: each row's label is its
// field in the first column that is no quantity (its number when there is none, or the field
// is blank). A GBK table's texts come to the sheet, which is UTF-8, converted.
std::string sheetOfTable(const TableInMemory& table, char delimiter, std::string_view programVersion);

// A table in memory as the source of a run.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view text) : text_(text) {}
    files::Result<std::size_t> read(char* data, std::size_t size) override;

private:
    std::string_view text_;
};

}  // namespace veltrane::batch
