#include "batch/table_source.h"

#include <algorithm>
#include <string>

#include "batch/run_error.h"
#include "batch/workbook_table.h"
#include "workbook/workbook.h"
#include "workbook/workbook_error.h"

namespace veltrane::batch {
namespace {

// As many bytes as tell an archive or a compound document from text.
constexpr std::size_t kSignatureBytes = 8;

// The first bytes, taken to look at, handed out again before the rest.
class ReplayedStart : public ByteSource {
public:
    ReplayedStart(ByteSource& source, std::string start) : source_(source), start_(std::move(start)) {}
    files::Result<std::size_t> read(char* data, std::size_t size) override {
        if (at_ == start_.size()) return source_.read(data, size);
        const std::size_t count = std::min(size, start_.size() - at_);
        std::copy_n(start_.data() + at_, count, data);
        at_ += count;
        return count;
    }

private:
    ByteSource& source_;
    std::string start_;
    std::size_t at_ = 0;
};

class TextTable final : public RecordSource {
public:
    TextTable(ByteSource& source, std::string start, char delimiter, std::optional<TextEncoding> encoding)
        : replayed_(source, std::move(start)), reader_(replayed_, delimiter, encoding) {}
    bool next(Record& record) override { return reader_.next(record); }
    bool hadByteOrderMark() const override { return reader_.hadByteOrderMark(); }
    TextEncoding encoding() const override { return reader_.encoding(); }
    std::optional<files::Utf16Order> utf16Order() const override { return reader_.utf16Order(); }
    std::uint64_t bytesConsumed() const override { return reader_.bytesConsumed(); }

private:
    ReplayedStart replayed_;
    CsvReader reader_;
};

// Everything that is left of the source, appended to bytes.
void readRest(ByteSource& source, std::string& bytes) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kPiece);
        const std::size_t got = valueOrRaise(source.read(bytes.data() + had, kPiece));
        bytes.resize(had + got);
        if (got == 0) return;
    }
}

}  // namespace

std::unique_ptr<RecordSource> openTable(ByteSource& source, char delimiter, std::optional<TextEncoding> encoding) {
    std::string start(kSignatureBytes, '\0');
    std::size_t length = 0;
    while (length < start.size()) {
        const std::size_t got = valueOrRaise(source.read(start.data() + length, start.size() - length));
        if (got == 0) break;
        length += got;
    }
    start.resize(length);
    const bool archive = workbook::looksLikeZip(start);
    if (!archive && !workbook::looksLikeCompoundDocument(start))
        return std::make_unique<TextTable>(source, std::move(start), delimiter, encoding);
    readRest(source, start);
    try {
        if (!archive) workbook::refuseCompoundDocument(start);
        return std::make_unique<WorkbookTable>(std::move(start));
    } catch (const workbook::WorkbookError& error) {
        throw RunError(error.what());
    }
}

}  // namespace veltrane::batch
