#include "batch/csv_reader.h"

#include <algorithm>
#include <cstring>

#include "batch/run_error.h"

namespace veltrane::batch {
namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " 字节";
}

// LF, CRLF and a bare CR each end one line. The text lies between two quotes, so a CR at its
// end is a bare one.
std::uint64_t countLineBreaks(const char* from, const char* to) {
    std::uint64_t breaks = 0;
    for (const char* c = from; c != to; ++c) breaks += *c == '\n' || (*c == '\r' && (c + 1 == to || c[1] != '\n'));
    return breaks;
}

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

bool isBlankField(std::string_view value, TextEncoding encoding) {
    const std::string_view ideographicSpace = encoding == TextEncoding::Gbk ? "\xA1\xA1" : "\xE3\x80\x80";
    while (!value.empty()) {
        if (value.front() == ' ' || value.front() == '\t')
            value.remove_prefix(1);
        else if (value.starts_with(ideographicSpace))
            value.remove_prefix(ideographicSpace.size());
        else
            return false;
    }
    return true;
}

CsvReader::CsvReader(ByteSource& source, char delimiter, std::optional<TextEncoding> encoding,
                     std::size_t longestRecord)
    : source_(source),
      delimiter_(delimiter),
      askedEncoding_(encoding),
      longestRecord_(longestRecord),
      buffer_(std::min(kReadSize, longestRecord)) {}

// Keeps the unread text, which is at most one partial record, and appends what comes next.
void CsvReader::fill() {
    if (position_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
        consumedBefore_ += position_;
        end_ -= position_;
        position_ = 0;
    }
    if (end_ == buffer_.size()) {
        if (buffer_.size() >= longestRecord_) recordTooLong();
        buffer_.resize(std::min(buffer_.size() * 2, longestRecord_));
    }
    ByteSource& input = utf16_ ? static_cast<ByteSource&>(*utf16_) : source_;
    const std::size_t got = valueOrRaise(input.read(buffer_.data() + end_, buffer_.size() - end_));
    end_ += got;
    if (got == 0) atEnd_ = true;
}

void CsvReader::recordTooLong() const {
    const std::string limit = sizeText(longestRecord_);
    if (openQuoteLine_) throw TableError(*openQuoteLine_, "引号未闭合：这个带引号的字段超过 " + limit + " 仍未结束");
    throw TableError(line_, "这条记录超过 " + limit + "，超出了一条记录的长度上限");
}

// The first buffer full, or the whole input when it is shorter, tells what kind of text this is.
void CsvReader::readStart() {
    started_ = true;
    while (!atEnd_ && end_ < buffer_.size()) fill();
    std::string_view start(buffer_.data(), end_);
    // UTF-16 with its mark (Excel's "Unicode 文本") is read as the UTF-8 it stands for: what
    // was read so far goes through the decoder again.
    if (const std::optional<files::Utf16Order> order = files::utf16Order(start)) {
        if (askedEncoding_ == TextEncoding::Gbk)
            throw RunError("输入以 UTF-16 的字节顺序标记开头，不是 GBK 编码（--encoding gbk）");
        utf16_.emplace(source_, *order, std::string(start.substr(files::utf16Mark(*order).size())));
        end_ = 0;
        atEnd_ = false;
        while (!atEnd_ && end_ < buffer_.size()) fill();
        encoding_ = TextEncoding::Utf8;
        return;
    }
    hadByteOrderMark_ = start.starts_with(kByteOrderMark);
    if (hadByteOrderMark_) {
        position_ = kByteOrderMark.size();
        start.remove_prefix(kByteOrderMark.size());
    }
    if (start.find('\0') != std::string_view::npos)
        throw RunError(
            "输入含有零字节，不是 UTF-8 或 GBK 编码的文字，也不是 Excel 工作簿：多半是没有字节顺序标记的 "
            "UTF-16 文字；请另存为 UTF-8 或 GBK 编码的 CSV，或 Excel 工作簿（.xlsx）");
    if (askedEncoding_) {
        if (hadByteOrderMark_ && askedEncoding_ == TextEncoding::Gbk)
            throw RunError("输入以 UTF-8 的字节顺序标记开头，不是 GBK 编码（--encoding gbk）");
        encoding_ = *askedEncoding_;
        return;
    }
    if (!atEnd_) {
        // Cut after the last byte that cannot lie inside a character, so that neither
        // encoding is judged by a character broken off at the buffer's end.
        const auto boundary =
            std::find_if(start.rbegin(), start.rend(), [](char c) { return static_cast<unsigned char>(c) < 0x40; });
        start = start.substr(0, static_cast<std::size_t>(start.rend() - boundary));
    }
    encoding_ = hadByteOrderMark_ ? TextEncoding::Utf8 : files::guessEncoding(start);
}

void CsvReader::checkEncoding(const Record& record) const {
    const std::string_view text = record.text;
    if (files::isPlainAscii(text)) return;
    constexpr const char* kNeither = "既不是 UTF-8 也不是 GBK 编码的文字";
    if (utf16_) {
        if (files::isUtf8Text(text)) return;
        throw TableError(record.line, "不是合格的 UTF-16 编码的文字");
    }
    if (encoding_ == TextEncoding::Utf8) {
        if (files::isUtf8Text(text)) return;
        throw TableError(record.line, files::isGbkText(text)
                                          ? "不是 UTF-8 编码的文字，像是 GBK：整张表都是 GBK 编码时请加 --encoding gbk"
                                          : kNeither);
    }
    if (files::isGbkText(text)) return;
    throw TableError(record.line, files::isUtf8Text(text)
                                      ? "不是 GBK 编码的文字，像是 UTF-8：整张表都是 UTF-8 编码时请加 --encoding utf-8"
                                      : kNeither);
}

bool CsvReader::next(Record& record) {
    if (!started_) readStart();
    for (;;) {
        if (position_ == end_) {
            if (atEnd_) return false;
            fill();
            continue;
        }
        switch (parse(record)) {
        case Outcome::Record:
            checkEncoding(record);
            return true;
        case Outcome::BlankLine:
            continue;
        case Outcome::NeedMore:
            fill();
            continue;
        }
    }
}

// Reads one record from the unread text. When the text runs out before the record ends and
// more may follow, nothing is consumed: the caller reads on and the record is parsed afresh.
CsvReader::Outcome CsvReader::parse(Record& record) {
    const char* const first = buffer_.data() + position_;
    const char* const last = buffer_.data() + end_;
    const char delimiter = delimiter_;
    const char* p = first;
    std::uint64_t lineBreaks = 0;  // inside quoted fields
    record.fields.clear();
    openQuoteLine_.reset();
    const auto offset = [&](const char* at) { return static_cast<std::uint32_t>(at - first); };
    const auto addField = [&](const FieldSpan& field) {
        if (record.fields.size() == kMostFields)
            throw TableError(line_, "一条记录超过 " + std::to_string(kMostFields) + " 个字段");
        record.fields.push_back(field);
    };

    // Where the record's text ends and where the next one starts.
    const char* textEnd = nullptr;
    const char* next = nullptr;
    // At the CR or LF that ends the record. False when a CR is the last byte so far and more
    // may follow: it may be the first half of a CRLF.
    const auto endLine = [&](const char* at) {
        textEnd = at;
        if (*at == '\n') {
            record.lineEnd = "\n";
        } else if (at + 1 != last && at[1] == '\n') {
            record.lineEnd = "\r\n";
        } else if (at + 1 == last && !atEnd_) {
            return false;
        } else {
            record.lineEnd = "\r";
        }
        next = at + record.lineEnd.size();
        return true;
    };
    const auto endInput = [&](const char* at) {
        textEnd = next = at;
        record.lineEnd = {};
    };

    for (;;) {
        if (p != last && *p == '"') {
            const char* const open = p;
            FieldSpan field{offset(open + 1), 0, false};
            const std::uint64_t openedOnLine = line_ + lineBreaks;
            const char* q = open + 1;
            for (;;) {
                const char* const quote =
                    static_cast<const char*>(std::memchr(q, '"', static_cast<std::size_t>(last - q)));
                if (quote == nullptr) {
                    if (atEnd_) throw TableError(openedOnLine, "引号未闭合，直到输入结束");
                    openQuoteLine_ = openedOnLine;
                    return Outcome::NeedMore;
                }
                lineBreaks += countLineBreaks(q, quote);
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
            addField(field);
            if (p == last) {
                if (!atEnd_) return Outcome::NeedMore;
                endInput(last);
                break;
            }
            if (*p == delimiter) {
                ++p;
                continue;
            }
            if (*p == '\n' || *p == '\r') {
                if (!endLine(p)) return Outcome::NeedMore;
                break;
            }
            throw TableError(line_ + lineBreaks, "右引号之后只能是分隔符或行尾");
        }

        const char* q = p;
        while (q != last && *q != delimiter && *q != '\n' && *q != '\r' && *q != '"') ++q;
        if (q != last && *q == '"') throw TableError(line_ + lineBreaks, "没有用引号括起的字段中出现了引号");
        if (q == last) {
            if (!atEnd_) return Outcome::NeedMore;
            // The last record of a file without a final line ending.
            addField({offset(p), offset(q), false});
            endInput(last);
            break;
        }
        if (*q == delimiter) {
            addField({offset(p), offset(q), false});
            p = q + 1;
            continue;
        }
        if (!endLine(q)) return Outcome::NeedMore;
        addField({offset(p), offset(q), false});
        break;
    }

    record.text = std::string_view(first, static_cast<std::size_t>(textEnd - first));
    record.line = line_;
    line_ += lineBreaks + 1;
    position_ += static_cast<std::size_t>(next - first);
    return record.text.empty() ? Outcome::BlankLine : Outcome::Record;
}

bool isBlankRow(const Record& record, TextEncoding encoding) {
    return std::all_of(record.fields.begin(), record.fields.end(), [&](const FieldSpan& field) {
        return isBlankField(record.text.substr(field.begin, field.end - field.begin), encoding);
    });
}

}  // namespace veltrane::batch
