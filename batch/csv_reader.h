#pragma once
// Streaming reader of comma- (or tab-) separated tables as RFC 4180 writes them: fields in
// double quotes may hold the delimiter, line breaks and doubled quotes; records end in CRLF
// or LF; a UTF-8 byte-order mark before the first record is skipped. Lines with nothing on
// them are skipped. Memory stays bounded by the longest record, whatever the file's size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/byte_stream.h"

namespace veltrane::batch {

// One field within its record's text. For a quoted field, the text between the quotes,
// still with its quotes doubled when hasDoubledQuotes.
struct FieldSpan {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    bool hasDoubledQuotes = false;
};

struct Record {
    std::string_view text;          // as it stood in the input, without its line ending
    std::vector<FieldSpan> fields;  // reused from record to record
    std::uint64_t line = 0;         // where the record starts, from 1
    bool endedWithCrLf = false;
};

// The field's value: its text, with doubled quotes made single in scratch when it has any.
std::string_view fieldValue(std::string_view recordText, const FieldSpan& field, std::string& scratch);

class CsvReader {
public:
    CsvReader(ByteSource& source, char delimiter);

    // The next record, valid until the following call; false at the end of the input.
    // Malformed text raises TableError with its line.
    bool next(Record& record);

    bool hadByteOrderMark() const { return hadByteOrderMark_; }
    std::uint64_t bytesConsumed() const { return consumedBefore_ + position_; }

    // A record this long is taken for a quote that was never closed, not a row of numbers.
    static constexpr std::size_t kLongestRecord = std::size_t{64} << 20;

private:
    enum class Outcome { Record, BlankLine, NeedMore };
    Outcome parse(Record& record);
    void fill();
    void skipByteOrderMark();

    ByteSource& source_;
    char delimiter_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;  // start of the unread text
    std::size_t end_ = 0;       // end of the text read so far
    std::uint64_t consumedBefore_ = 0;  // bytes that left the buffer
    std::uint64_t line_ = 1;
    bool atEnd_ = false;
    bool startChecked_ = false;
    bool hadByteOrderMark_ = false;
};

}  // namespace veltrane::batch
