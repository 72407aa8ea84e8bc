#include "batch/result_table.h"

#include <variant>

#include "batch/quantity_columns.h"
#include "batch/text_encoder.h"
#include "runtime/currency.h"
#include "runtime/number_text.h"

namespace veltrane::batch {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The columns added to one row: four shortest doubles, the currency text, the error and
// their delimiters come to well under this.
constexpr std::size_t kDerivedBytesPerRow = 256;

class ResultRows : public RowRenderer {
public:
    explicit ResultRows(const RowFormat& format) : format_(format), encoder_(format.encoding) {}

    void reserve(std::string& out, std::size_t textBytes, std::size_t rows) const override {
        // All the room at once: growing by doubling would take twice the room of a very long row.
        out.reserve(textBytes + rows * kDerivedBytesPerRow);
    }

    void render(const ComputedRow& row, std::string& out) override {
        const char delimiter = format_.delimiter;
        out += row.text;
        if (row.computed) {
            char text[runtime::kMaxDoubleTextLength];
            for (std::size_t column : kValueColumns) {
                out += delimiter;
                const core::DerivedValue& value = row.result->values[column];
                if (const double* number = std::get_if<double>(&value))
                    out.append(text, runtime::formatDouble(text, *number));
                else
                    out += runtime::currencyToUtf8(std::get<runtime::Currency>(value));
            }
            out += delimiter;
        } else {
            // The reasons are plain text without delimiters, quotes or line breaks, so they go
            // into the table unquoted, written as the table's own text is.
            out.append(kDerivedColumnNames.size(), delimiter);
            out += encoder_(row.reason);
        }
        out += format_.lineEnd;
    }

private:
    RowFormat format_;
    TextEncoder encoder_;
};

}  // namespace

void RowRenderer::reserve(std::string&, std::size_t, std::size_t) const {}

void ResultTable::begin(const TableHeader& header) {
    format_ = header.format;
    sink_.textEncoding(format_.encoding);
    std::string line;
    if (header.byteOrderMark) line += kByteOrderMark;  // spreadsheets read UTF-8 by it
    line += header.text;
    for (std::string_view name : kDerivedColumnNames) (line += header.format.delimiter) += name;
    line += header.format.lineEnd;
    raiseOnFailure(sink_.write(line));
}

std::unique_ptr<RowRenderer> ResultTable::renderer() const { return std::make_unique<ResultRows>(format_); }

}  // namespace veltrane::batch
