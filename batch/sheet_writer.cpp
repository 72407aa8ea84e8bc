#include "batch/sheet_writer.h"

#include "batch/run_error.h"

namespace veltrane::batch {
namespace {

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// The start of a well-formed GBK text, at most characters long: what the page can show of it.
std::string_view gbkPrefix(std::string_view gbk, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < gbk.size() && count < characters; ++count)
        at += static_cast<unsigned char>(gbk[at]) >= 0x81 ? 2 : 1;
    return gbk.substr(0, std::min(at, gbk.size()));
}

class SheetRows : public RowRenderer {
public:
    explicit SheetRows(TextEncoding encoding) : encoding_(encoding) {}

    void render(const ComputedRow& row, std::string& out) override {
        const std::string label = isBlank(row.label) ? std::string() : shownUtf8(row.label);
        const std::string project = isBlank(row.project) ? std::string() : shownUtf8(withoutBlanks(row.project));
        if (row.computed) {
            sheet::recordComputedCase(out, label, *row.result, project, row.fem, row.readings);
            return;
        }
        std::array<std::string, kQuantityCount> typed;
        sheet::TypedTexts typedViews;
        for (std::size_t i = 0; i < kQuantityCount; ++i) typedViews[i] = typed[i] = shownUtf8(row.quantities[i]);
        sheet::recordFailedCase(out, label, typedViews, row.reason, project);
    }

private:
    // The table's text as UTF-8, converted from GBK, and only as much of it as a page shows
    // (one character more, so that the page can tell it was shortened): a long field costs
    // no more than a short one.
    std::string shownUtf8(std::string_view text) const {
        constexpr std::size_t kCharacters = sheet::kLongestShownText + 1;
        if (encoding_ == TextEncoding::Utf8) return std::string(sheet::shownText(text, kCharacters).text);
        const std::string_view shown = gbkPrefix(text, kCharacters);
        return files::isPlainAscii(shown) ? std::string(shown) : files::utf8FromGbk(shown);
    }

    TextEncoding encoding_;
};

}  // namespace

std::unique_ptr<RowRenderer> SheetWriter::renderer() const { return std::make_unique<SheetRows>(encoding_); }

void SheetWriter::write(std::string_view rendered) {
    sheet_.addRecords(rendered);
    if (sheet_.caseCount() > kMostSheetCases)
        throw RunError("表中工况超过 " + std::to_string(kMostSheetCases) +
                       " 个，计算书太大，浏览器难以打开；请把表分成几份，每份分别生成计算书");
}

void SheetWriter::finish(ByteSink& sink) const {
    sheet_.write([&](std::string_view piece) { raiseOnFailure(sink.write(piece)); });
}

}  // namespace veltrane::batch
