#include "batch/table_sheet.h"

#include <algorithm>
#include <cstring>

#include "batch/csv_reader.h"
#include "batch/quantity_columns.h"
#include "batch/row_calculation.h"
#include "batch/run_error.h"
#include "sheet/calculation_sheet.h"

namespace veltrane::batch {
namespace {

// Keeps a copy of every byte the reader takes.
class RecordingSource : public ByteSource {
public:
    RecordingSource(ByteSource& source, std::string& copy) : source_(source), copy_(copy) {}
    files::Result<std::size_t> read(char* data, std::size_t size) override {
        files::Result<std::size_t> got = source_.read(data, size);
        if (got.ok()) copy_.append(data, got.value());
        return got;
    }

private:
    ByteSource& source_;
    std::string& copy_;
};

constexpr std::size_t kNoLabelColumn = static_cast<std::size_t>(-1);

std::size_t labelColumn(const QuantityColumns& columns) {
    for (std::size_t column = 0; column < columns.columnCount; ++column)
        if (std::find(columns.column.begin(), columns.column.end(), column) == columns.column.end()) return column;
    return kNoLabelColumn;
}

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

files::Result<std::size_t> MemorySource::read(char* data, std::size_t size) {
    const std::size_t count = std::min(size, text_.size());
    std::memcpy(data, text_.data(), count);
    text_.remove_prefix(count);
    return count;
}

TableInMemory readTableForSheet(ByteSource& source, char delimiter, std::optional<TextEncoding> encoding) {
    TableInMemory table;
    RecordingSource recording(source, table.text);
    CsvReader reader(recording, delimiter, encoding);
    Record record;
    if (!reader.next(record)) return table;  // the run reports the empty input
    table.encoding = reader.encoding();
    while (reader.next(record)) {
        if (++table.rows > kMostSheetCases)
            throw RunError("表中工况超过 " + std::to_string(kMostSheetCases) +
                           " 个，计算书太大，浏览器难以打开；请把表分成几份，每份分别生成计算书");
    }
    return table;
}

std::string sheetOfTable(const TableInMemory& table, char delimiter, std::string_view programVersion) {
    MemorySource source(table.text);
    CsvReader reader(source, delimiter, table.encoding);
    Record record;
    std::string sheetText;
    sheet::CalculationSheet sheet(sheetText, table.rows, programVersion);
    if (!reader.next(record)) {
        sheet.finish();
        return sheetText;
    }
    const QuantityColumns columns = findQuantityColumns(record);
    const std::size_t label = labelColumn(columns);

    std::array<std::string, kQuantityCount> scratch;
    std::string labelScratch;
    std::string reason;
    // The table's own texts as UTF-8: as they stand, or converted from GBK.
    const auto asUtf8 = [&](std::string_view text) {
        return table.encoding == TextEncoding::Gbk && !files::isPlainAscii(text) ? files::utf8FromGbk(text)
                                                                                 : std::string(text);
    };
    while (reader.next(record)) {
        QuantityTexts texts;
        for (std::size_t i = 0; i < kQuantityCount; ++i)
            texts[i] = fieldValue(record.text, record.fields[columns.column[i]], scratch[i]);
        std::string name;
        if (label != kNoLabelColumn) name = asUtf8(fieldValue(record.text, record.fields[label], labelScratch));
        if (isBlank(name)) name.clear();

        core::Form1Fields fields;
        if (calculateRow(texts, fields, reason)) {
            sheet.computedCase(name, fields);
        } else {
            std::array<std::string, kQuantityCount> typed;
            std::array<std::string_view, kQuantityCount> typedViews;
            for (std::size_t i = 0; i < kQuantityCount; ++i) typedViews[i] = typed[i] = asUtf8(texts[i]);
            sheet.failedCase(name, typedViews, reason);
        }
    }
    sheet.finish();
    return sheetText;
}

}  // namespace veltrane::batch
