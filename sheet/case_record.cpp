#include "sheet/case_record.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace veltrane::sheet {
namespace {

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

template <class T>
void appendValue(std::string& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A text already shortened by whoever gave it stays marked as shortened.
void appendText(std::string& out, const ShownText& given, std::size_t limit) {
    const ShownText shown = shownText(given.text, limit);
    appendValue(out, static_cast<std::uint32_t>(shown.text.size()));
    appendValue(out, shown.shortened || given.shortened);
    out += shown.text;
}

}  // namespace

ShownText shownText(std::string_view utf8, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if (!startsCharacter(utf8[at])) continue;
        if (characters == limit) return {utf8.substr(0, at), true};
        ++characters;
    }
    return {utf8, false};
}

void appendRecord(std::string& records, const CaseRecord& record, std::size_t limit) {
    appendValue(records, record.computed);
    appendText(records, record.label, limit);
    appendText(records, record.project, limit);
    if (record.computed) {
        appendValue(records, record.result);
        appendValue(records, record.review);
        appendValue(records, record.drawable);
        appendValue(records, record.checkedWithFem);
        if (record.checkedWithFem) appendValue(records, record.fem);
        appendValue(records, static_cast<std::uint32_t>(record.readings.size()));
        for (const RecordedReading& reading : record.readings) {
            appendText(records, reading.name, limit);
            appendValue(records, reading.x);
            appendValue(records, reading.height);
        }
        return;
    }
    for (const ShownText& typed : record.typed) appendText(records, typed, limit);
    appendText(records, record.error, limit);
}

template <class T>
void RecordReader::value(T& out) {
    std::memcpy(&out, rest_.data(), sizeof out);
    rest_.remove_prefix(sizeof out);
}

ShownText RecordReader::text() {
    std::uint32_t length = 0;
    ShownText shown;
    value(length);
    value(shown.shortened);
    shown.text = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return shown;
}

bool RecordReader::next(CaseRecord& record) {
    if (rest_.empty()) return false;
    value(record.computed);
    record.label = text();
    record.project = text();
    if (record.computed) {
        value(record.result);
        value(record.review);
        value(record.drawable);
        value(record.checkedWithFem);
        if (record.checkedWithFem) value(record.fem);
        std::uint32_t readings = 0;
        value(readings);
        record.readings.resize(readings);
        for (RecordedReading& reading : record.readings) {
            reading.name = text();
            value(reading.x);
            value(reading.height);
        }
        return true;
    }
    for (ShownText& typed : record.typed) typed = text();
    record.error = text();
    return true;
}

}  // namespace veltrane::sheet
