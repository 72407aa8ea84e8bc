#include "batch/beside_writers.h"

#include "batch/run_error.h"

namespace veltrane::batch {
namespace {

// A line for each row: empty, or the workbook's row number (0 in a text table), a tab and why
// the row failed.
class Reasons : public RowRenderer {
public:
    void render(const ComputedRow& row, std::string& out) override {
        if (!row.computed) ((out += std::to_string(row.sheetRow)) += '\t') += row.reason;
        out += '\n';
    }
};

// The sheet's pages, until the sheet is given up.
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

}  // namespace

std::unique_ptr<RowRenderer> FailedRows::renderer() const { return std::make_unique<Reasons>(); }

void FailedRows::write(std::string_view rendered) {
    for (std::size_t at = 0; at < rendered.size();) {
        const std::size_t end = rendered.find('\n', at);
        ++rows_;
        if (end > at && named.size() < kFailedRowsNamed) {
            const std::size_t tab = rendered.find('\t', at);
            const std::uint64_t sheetRow = std::stoull(std::string(rendered.substr(at, tab - at)));
            // A text table's rows counted as a spreadsheet numbers them, the header being row 1.
            named.push_back(
                {sheetRow != 0 ? sheetRow : rows_ + 1, std::string(rendered.substr(tab + 1, end - tab - 1))});
        }
        at = end + 1;
    }
}

std::unique_ptr<RowRenderer> SheetWhileSmall::renderer() const {
    return std::make_unique<Pages>(sheet_->renderer(), tooLarge_);
}

void SheetWhileSmall::write(std::string_view rendered) {
    if (!sheet_) return;
    try {
        sheet_->write(rendered);
    } catch (const RunError&) {  // the one thing a sheet refuses: one case too many
        sheet_.reset();
        tooLarge_ = true;
    }
}

}  // namespace veltrane::batch
