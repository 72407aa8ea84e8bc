#include "batch/csv_reader.h"

#include <algorithm>
#include <cstring>

#include "batch/run_error.h"

namespace veltrane::batch {
namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string_view fieldValue(std::string_view recordText, const FieldSpan& field, std::string& scratch) {
    const std::string_view raw = recordText.substr(field.begin, field.end - field.begin);
    if (!field.hasDoubledQuotes) return raw;
    scratch.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        scratch += raw[i];
        if (raw[i] == '"') ++i;  // the second of the pair
    }
    return scratch;
}

CsvReader::CsvReader(ByteSource& source, char delimiter)
    : source_(source), delimiter_(delimiter), buffer_(kReadSize) {}

// Keeps the unread text, which is at most one partial record, and appends what comes next.
void CsvReader::fill() {
    if (position_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
        consumedBefore_ += position_;
        end_ -= position_;
        position_ = 0;
    }
    if (end_ == buffer_.size()) {
        if (buffer_.size() >= kLongestRecord)
            throw TableError(line_, "一条记录超过 64 MiB，多半是缺少闭合的引号");
        buffer_.resize(buffer_.size() * 2);
    }
    const std::size_t got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    end_ += got;
    if (got == 0) atEnd_ = true;
}

void CsvReader::skipByteOrderMark() {
    while (end_ - position_ < kByteOrderMark.size() && !atEnd_) fill();
    const std::string_view start(buffer_.data() + position_, end_ - position_);
    hadByteOrderMark_ = start.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (hadByteOrderMark_) position_ += kByteOrderMark.size();
    startChecked_ = true;
}

bool CsvReader::next(Record& record) {
    if (!startChecked_) skipByteOrderMark();
    for (;;) {
        if (position_ == end_) {
            if (atEnd_) return false;
            fill();
            continue;
        }
        switch (parse(record)) {
            case Outcome::Record: return true;
            case Outcome::BlankLine: continue;
            case Outcome::NeedMore: fill(); continue;
        }
    }
}

// Reads one record from the unread text. When the text runs out before the record ends and
// more may follow, nothing is consumed: the caller reads on and the record is parsed afresh.
CsvReader::Outcome CsvReader::parse(Record& record) {
    const char* const first = buffer_.data() + position_;
    const char* const last = buffer_.data() + end_;
    const char* p = first;
    std::uint64_t lineBreaks = 0;  // inside quoted fields
    record.fields.clear();
    record.endedWithCrLf = false;
    const auto offset = [&](const char* at) { return static_cast<std::uint32_t>(at - first); };

    // Where the record's text ends and where the next one starts.
    const char* textEnd = nullptr;
    const char* next = nullptr;
    const auto endAtLineFeed = [&](const char* lineFeed) {
        textEnd = lineFeed;
        if (textEnd > first && textEnd[-1] == '\r') {
            --textEnd;
            record.endedWithCrLf = true;
        }
        next = lineFeed + 1;
    };

    for (;;) {
        if (p != last && *p == '"') {
            const char* const open = p;
            FieldSpan field{offset(open + 1), 0, false};
            const std::uint64_t openedOnLine = line_ + lineBreaks;
            const char* q = open + 1;
            for (;;) {
                const char* const quote = static_cast<const char*>(std::memchr(q, '"', static_cast<std::size_t>(last - q)));
                if (quote == nullptr) {
                    if (!atEnd_) return Outcome::NeedMore;
                    throw TableError(openedOnLine, "引号未闭合，直到输入结束");
                }
                lineBreaks += static_cast<std::uint64_t>(std::count(q, quote, '\n'));
                if (quote + 1 == last && !atEnd_) return Outcome::NeedMore;  // a doubled quote, or the closing one?
                if (quote + 1 != last && quote[1] == '"') {
                    field.hasDoubledQuotes = true;
                    q = quote + 2;
                    continue;
                }
                field.end = offset(quote);
                p = quote + 1;
                break;
            }
            record.fields.push_back(field);
            if (p == last) {
                if (!atEnd_) return Outcome::NeedMore;
                textEnd = next = last;
                break;
            }
            if (*p == delimiter_) {
                ++p;
                continue;
            }
            if (*p == '\n' || (*p == '\r' && p + 1 != last && p[1] == '\n')) {
                endAtLineFeed(*p == '\n' ? p : p + 1);
                break;
            }
            if (*p == '\r' && p + 1 == last && !atEnd_) return Outcome::NeedMore;
            throw TableError(line_ + lineBreaks, "右引号之后只能是分隔符或行尾");
        }

        const char* q = p;
        while (q != last && *q != delimiter_ && *q != '\n' && *q != '"') ++q;
        if (q != last && *q == '"') throw TableError(line_ + lineBreaks, "没有用引号括起的字段中出现了引号");
        if (q == last) {
            if (!atEnd_) return Outcome::NeedMore;
            // The last record of a file without a final line ending.
            const char* fieldEnd = q;
            if (fieldEnd != p && fieldEnd[-1] == '\r') --fieldEnd;
            record.fields.push_back({offset(p), offset(fieldEnd), false});
            textEnd = fieldEnd;
            next = last;
            break;
        }
        if (*q == delimiter_) {
            record.fields.push_back({offset(p), offset(q), false});
            p = q + 1;
            continue;
        }
        endAtLineFeed(q);
        record.fields.push_back({offset(p), offset(textEnd), false});
        break;
    }

    record.text = std::string_view(first, static_cast<std::size_t>(textEnd - first));
    record.line = line_;
    line_ += lineBreaks + 1;
    position_ += static_cast<std::size_t>(next - first);
    return record.text.empty() ? Outcome::BlankLine : Outcome::Record;
}

}  // namespace veltrane::batch
