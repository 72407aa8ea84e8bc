// The table reader on arbitrary bytes, in the encoding it is told or guesses, fed in pieces of
// arbitrary sizes. It ends normally or with a RunError, nothing else; each record it gives is
// well-formed text in the table's encoding with its fields inside it, on a later line than the
// one before; and what it reads, or the error it stops with, is the same however the bytes
// arrive.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "batch/csv_reader.h"
#include "batch/run_error.h"
#include "files/byte_stream.h"
#include "files/text_encoding.h"

using namespace veltrane;

namespace {

// The bytes handed over in pieces of the given sizes, taken in turn; all at once without any.
class PieceSource : public files::ByteSource {
public:
    PieceSource(std::string_view bytes, std::vector<std::size_t> pieces) : bytes_(bytes), pieces_(std::move(pieces)) {}
    files::Result<std::size_t> read(char* data, std::size_t size) override {
        std::size_t count = std::min(size, bytes_.size() - at_);
        if (!pieces_.empty()) count = std::min(count, pieces_[next_++ % pieces_.size()]);
        std::memcpy(data, bytes_.data() + at_, count);
        at_ += count;
        return count;
    }

private:
    std::string_view bytes_;
    std::vector<std::size_t> pieces_;
    std::size_t at_ = 0;
    std::size_t next_ = 0;
};

struct Reading {
    std::string records;  // every record's line, line end and field values, one after another
    std::string error;    // what it stopped with, if it did
    std::uint64_t consumed = 0;
};

bool wellFormed(std::string_view text, files::TextEncoding encoding) {
    return encoding == files::TextEncoding::Utf8 ? files::isUtf8Text(text) : files::isGbkText(text);
}

struct Settings {
    char delimiter;
    std::optional<files::TextEncoding> encoding;
    std::size_t longestRecord;
};

Reading read(std::string_view bytes, const Settings& settings, std::vector<std::size_t> pieces) {
    PieceSource source(bytes, std::move(pieces));
    batch::CsvReader reader(source, settings.delimiter, settings.encoding, settings.longestRecord);
    Reading reading;
    batch::Record record;
    std::uint64_t previousLine = 0;
    std::string scratch;
    try {
        while (reader.next(record)) {
            if (record.line <= previousLine || record.fields.empty()) std::abort();
            if (!wellFormed(record.text, reader.encoding())) std::abort();
            previousLine = record.line;
            reading.records += std::to_string(record.line) + '\x1E';
            reading.records += record.lineEnd;
            for (const batch::FieldSpan& field : record.fields) {
                if (field.begin > field.end || field.end > record.text.size()) std::abort();
                reading.records += '\x1F';
                reading.records += batch::fieldValue(record.text, field, scratch);
            }
            reading.records += '\x1D';
        }
    } catch (const batch::RunError& e) {
        reading.error = e.what();
    }
    reading.consumed = reader.bytesConsumed();
    if (reading.consumed > bytes.size() || (reading.error.empty() && reading.consumed != bytes.size())) std::abort();
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Settings settings{input.ConsumeBool() ? ',' : '\t', std::nullopt,
                      input.ConsumeIntegralInRange<std::size_t>(1, 4096)};
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 1:
        settings.encoding = files::TextEncoding::Utf8;
        break;
    case 2:
        settings.encoding = files::TextEncoding::Gbk;
        break;
    }
    std::vector<std::size_t> pieces(input.ConsumeIntegralInRange<std::size_t>(1, 8));
    for (std::size_t& piece : pieces) piece = input.ConsumeIntegralInRange<std::size_t>(1, 300);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const Reading inPieces = read(bytes, settings, pieces);
    const Reading atOnce = read(bytes, settings, {});
    if (inPieces.records != atOnce.records || inPieces.error != atOnce.error) std::abort();
    return 0;
}
