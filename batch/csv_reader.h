#pragma once
// Streaming reader of comma- (or tab-) separated tables as RFC 4180 writes them: fields in
// double quotes may hold the delimiter, line breaks and doubled quotes. A record ends in CRLF,
// LF or a bare CR (as older Mac programs and some exporters write). A UTF-8 byte-order mark
// before the first record is skipped; UTF-16 with its mark (LE or BE) is read as the UTF-8 it
// stands for. Lines with nothing on them are skipped. The text is UTF-8, GBK or UTF-16, and
// every record is checked to be well-formed in the table's encoding.
// Memory stays bounded by the longest record, whatever the file's size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/file_messages.h"
#include "files/utf16.h"

namespace veltrane::batch {

// A record this long is no row of numbers; most often a quote was never closed.
inline constexpr std::size_t kLongestRecord = std::size_t{64} << 20;
// As many columns as a table may have: far more than any case table, few enough that the
// places of a record's fields take less than a megabyte.
inline constexpr std::size_t kMostFields = 65536;

// One field within its record's text. For a quoted field, the text between the quotes,
// still with its quotes doubled when hasDoubledQuotes.
struct FieldSpan {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    bool hasDoubledQuotes = false;
};

// A field whose cell holds no number to read (a workbook's boolean, error or uncalculated
// formula): a row that reads it fails with reason.
struct FieldFailure {
    std::uint32_t field = 0;
    std::string reason;
};

struct Record {
    std::string_view text;               // as it stood in the input, without its line ending
    std::vector<FieldSpan> fields;       // reused from record to record
    std::uint64_t line = 0;              // where the record starts, from 1
    std::string_view lineEnd;            // "\r\n", "\n" or "\r"; empty after the last record of a file without one
    std::vector<FieldFailure> failures;  // in field order; a text table has none
    std::uint64_t sheetRow = 0;          // a workbook's own number of the row; 0 in a text table
};

// Where a run's records come from: a text table, or a workbook's sheet.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // The next record, valid until the following call; false at the end of the input.
    // Malformed input raises RunError (TableError with its line).
    virtual bool next(Record& record) = 0;
    // Known once next() was called.
    virtual bool hadByteOrderMark() const = 0;  // UTF-8's
    virtual TextEncoding encoding() const = 0;
    virtual std::optional<files::Utf16Order> utf16Order() const = 0;
    // How many bytes of the input the records given so far stand for.
    virtual std::uint64_t bytesConsumed() const = 0;
    // The sheet read, for a workbook; empty for a text table.
    virtual std::string_view sheetName() const { return {}; }
};

// Whether a field's value is empty or only blanks (spaces, tabs, ideographic spaces).
bool isBlankField(std::string_view value, TextEncoding encoding);

// The field's value: its text, with doubled quotes made single in scratch when it has any.
std::string_view fieldValue(std::string_view recordText, const FieldSpan& field, std::string& scratch);

// A record whose every cell is empty or holds only blanks is a blank row, no case: a
// spreadsheet writes ",,,,,," for rows whose cells were formatted and left empty.
bool isBlankRow(const Record& record, TextEncoding encoding);

class CsvReader final : public RecordSource {
public:
    // encoding none: told from the table's first megabyte (guessEncoding), or UTF-8 by its
    // byte-order mark. Reads nothing yet.
    CsvReader(ByteSource& source, char delimiter, std::optional<TextEncoding> encoding = std::nullopt,
              std::size_t longestRecord = kLongestRecord);

    // The next record, valid until the following call; false at the end of the input.
    // Text that is not a table, or a malformed one, raises RunError (TableError with its line).
    bool next(Record& record) override;

    bool hadByteOrderMark() const override { return hadByteOrderMark_; }
    TextEncoding encoding() const override { return encoding_; }
    // A UTF-16 table's byte order; its records are handed out in UTF-8.
    std::optional<files::Utf16Order> utf16Order() const override {
        return utf16_ ? std::optional(utf16_->order()) : std::nullopt;
    }

    // For a UTF-16 table, the bytes taken from it, which run up to a buffer ahead of the records.
    std::uint64_t bytesConsumed() const override { return utf16_ ? utf16_->bytesRead() : consumedBefore_ + position_; }

private:
    enum class Outcome { Record, BlankLine, NeedMore };
    Outcome parse(Record& record);
    void fill();
    void readStart();
    void checkEncoding(const Record& record) const;
    [[noreturn]] void recordTooLong() const;

    ByteSource& source_;
    char delimiter_;
    std::optional<TextEncoding> askedEncoding_;
    std::size_t longestRecord_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;          // start of the unread text
    std::size_t end_ = 0;               // end of the text read so far
    std::uint64_t consumedBefore_ = 0;  // bytes that left the buffer
    std::uint64_t line_ = 1;
    // Where the quoted field opened that the unread text ends in, if it ends in one.
    std::optional<std::uint64_t> openQuoteLine_;
    bool atEnd_ = false;
    bool started_ = false;
    bool hadByteOrderMark_ = false;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::optional<files::Utf16Source> utf16_;  // the table's UTF-16 made UTF-8, when it is UTF-16
};

}  // namespace veltrane::batch
