#include "batch/result_table.h"

#include <variant>

#include "batch/back_calculation_columns.h"
#include "batch/fem_columns.h"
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
// And the check's: five shortest doubles and a reason.
constexpr std::size_t kFemBytesPerRow = 256;

class ResultRows : public RowRenderer {
public:
    ResultRows(const RowFormat& format, bool fem, bool measured)
        : format_(format), fem_(fem), measured_(measured), encoder_(format.encoding) {}

    void reserve(std::string& out, std::size_t textBytes, std::size_t rows) const override {
        // All the room at once: growing by doubling would take twice the room of a very long row.
        out.reserve(textBytes + rows * (kDerivedBytesPerRow + (fem_ ? kFemBytesPerRow : 0)));
    }

    void render(const ComputedRow& row, std::string& out) override {
        const char delimiter = format_.delimiter;
        out += row.text;
        // The reasons are plain text without delimiters, quotes or line breaks, so they go
        // into the table unquoted, written as the table's own text is.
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
            if (fem_) renderFem(*row.fem, out);
            if (measured_) appendBackCalculatedK(out, delimiter, *row.result, fem_ ? row.fem : nullptr);
            out += delimiter;
        } else {
            out.append(kDerivedColumnNames.size() + (fem_ ? kFemColumnNames.size() : 0) +
                           (measured_ ? backCalculationColumns(fem_).size() : 0),
                       delimiter);
            out += encoder_(row.reason);
        }
        out += format_.lineEnd;
    }

private:
    // The check's numbers, empty when it was not done, and then why it was not.
    void renderFem(const fem::FemCheck& fem, std::string& out) {
        const bool made = fem.error == fem::FemError::None;
        char text[runtime::kMaxDoubleTextLength];
        for (double value : {fem.q, fem.Q, fem.deviation, fem.exitPoint.y, fem.exitGradient}) {
            out += format_.delimiter;
            if (made) out.append(text, runtime::formatDouble(text, value));
        }
        out += format_.delimiter;
        out += encoder_(fem::femErrorText(fem.error));
    }

    RowFormat format_;
    bool fem_;
    bool measured_;
    TextEncoder encoder_;
};

}  // namespace

void RowRenderer::reserve(std::string&, std::size_t, std::size_t) const {}

void ResultTable::begin(const TableHeader& header) {
    format_ = header.format;
    measured_ = header.measuredDischarge;
    sink_.textEncoding(format_.encoding);
    std::string line;
    if (header.byteOrderMark) line += kByteOrderMark;  // spreadsheets read UTF-8 by it
    line += header.text;
    TextEncoder encoder(format_.encoding);
    for (std::string_view name : kDerivedColumnNames) {
        if (fem_ && name == kErrorColumnName)
            for (std::string_view fem : kFemColumnNames) (line += header.format.delimiter) += encoder(fem);
        if (header.measuredDischarge && name == kErrorColumnName)
            for (std::string_view k : backCalculationColumns(fem_)) (line += header.format.delimiter) += encoder(k);
        (line += header.format.delimiter) += name;
    }
    line += header.format.lineEnd;
    if (format_.utf16) encoded_ = files::utf16Mark(*format_.utf16);
    write(line);
}

void ResultTable::write(std::string_view rendered) {
    if (!format_.utf16) {
        raiseOnFailure(sink_.write(rendered));
        return;
    }
    files::appendUtf16(rendered, *format_.utf16, encoded_);
    raiseOnFailure(sink_.write(encoded_));
    encoded_.clear();
}

std::unique_ptr<RowRenderer> ResultTable::renderer() const {
    return std::make_unique<ResultRows>(format_, fem_, measured_);
}

}  // namespace veltrane::batch
