#include "batch/observed_readings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "batch/csv_reader.h"
#include "batch/look_alike_names.h"
#include "batch/quantity_columns.h"
#include "batch/run_error.h"
#include "core/cell_number.h"
#include "files/text_encoding.h"
#include "runtime/number_text.h"

namespace veltrane::batch {
namespace {

// The columns a readings table holds besides the label, in the order --help lists them.
enum Column : std::size_t { kName, kX, kElevation, kHeight, kColumnCount };
constexpr std::array<std::string_view, kColumnCount> kColumnNames{"测点", "x", "水位", "水位高"};

constexpr std::string_view kTableName = "实测水位表";

struct ReadingColumns {
    std::array<std::size_t, kColumnCount> column{kNoColumn, kNoColumn, kNoColumn, kNoColumn};
    std::size_t label = kNoColumn;
};

std::string asUtf8(std::string_view value, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8 || files::isPlainAscii(value)) return std::string(value);
    return files::utf8FromGbk(value);
}

ReadingColumns readingColumns(const Record& header, TextEncoding encoding) {
    ReadingColumns found;
    std::string scratch;
    for (std::size_t column = 0; column < header.fields.size(); ++column) {
        const std::string name(
            withoutNameBlanks(asUtf8(fieldValue(header.text, header.fields[column], scratch), encoding)));
        const auto known = std::find(kColumnNames.begin(), kColumnNames.end(), name);
        if (known == kColumnNames.end()) {
            if (found.label == kNoColumn) found.label = column;
            continue;
        }
        std::size_t& slot = found.column[static_cast<std::size_t>(known - kColumnNames.begin())];
        if (slot != kNoColumn) throw TableError(header.line, "表头中 " + name + " 列出现了两次");
        slot = column;
    }
    std::string missing;
    if (found.label == kNoColumn) missing = "工况标签";
    for (Column needed : {kName, kX})
        if (found.column[needed] == kNoColumn) (missing += missing.empty() ? "" : "、") += kColumnNames[needed];
    if (!missing.empty())
        throw TableError(header.line, "表头缺少 " + missing + " 列（须有工况标签、测点、x，及水位或水位高）");
    if (found.column[kElevation] == kNoColumn && found.column[kHeight] == kNoColumn)
        throw TableError(header.line, "表头缺少 水位 或 水位高 列");
    return found;
}

// The row's reading, or RunError with its line.
ObservedReading readingOf(const Record& record, const ReadingColumns& columns, TextEncoding encoding) {
    std::string scratch;
    const auto text = [&](std::size_t column) {
        return column == kNoColumn ? std::string()
                                   : std::string(withoutBlanks(
                                         asUtf8(fieldValue(record.text, record.fields[column], scratch), encoding)));
    };
    ObservedReading reading;
    reading.line = record.line;
    reading.label = withoutNameBlanks(text(columns.label));
    reading.name = text(columns.column[kName]);
    if (reading.label.empty()) throw TableError(record.line, "工况标签为空");
    if (reading.name.empty()) throw TableError(record.line, "测点 列为空");
    std::string reason;
    const auto number = [&](Column column, std::optional<double>& value) {
        const std::string cell = text(columns.column[column]);
        if (cell.empty()) return;
        double read = 0.0;
        if (!core::readCellNumber(kColumnNames[column], cell, read, reason)) throw TableError(record.line, reason);
        value = read;
    };
    std::optional<double> x;
    number(kX, x);
    if (!x) throw TableError(record.line, "x 列为空");
    reading.x = *x;
    number(kElevation, reading.elevation);
    number(kHeight, reading.height);
    if (reading.elevation && reading.height) throw TableError(record.line, "水位 与 水位高 只应填一个");
    if (!reading.elevation && !reading.height) throw TableError(record.line, "水位 与 水位高 都为空");
    return reading;
}

}  // namespace

ObservedReadings ObservedReadings::read(ByteSource& source, char delimiter, std::string fileName) {
    ObservedReadings readings;
    readings.fileName_ = std::move(fileName);
    try {
        CsvReader reader(source, delimiter);
        Record record;
        bool header = true;
        ReadingColumns columns;
        while (reader.next(record)) {
            if (isBlankRow(record, reader.encoding())) continue;
            if (header) {
                columns = readingColumns(record, reader.encoding());
                header = false;
                continue;
            }
            readings.readings_.push_back(readingOf(record, columns, reader.encoding()));
        }
        if (header) throw RunError("表是空的：第一行应是列名（工况标签、测点、x，及水位或水位高）");
    } catch (const RunError& error) {
        throw RunError(std::string(kTableName) + " " + readings.fileName_ + " " + error.what());
    }
    std::stable_sort(readings.readings_.begin(), readings.readings_.end(),
                     [](const ObservedReading& a, const ObservedReading& b) { return a.label < b.label; });
    readings.claimed_.assign(readings.readings_.size(), 0);
    return readings;
}

std::span<const ObservedReading> ObservedReadings::claim(std::string_view label) {
    const std::string key(withoutNameBlanks(label));
    const auto byLabel = [](const ObservedReading& reading, const std::string& key) { return reading.label < key; };
    const auto first = std::lower_bound(readings_.begin(), readings_.end(), key, byLabel);
    auto last = first;
    while (last != readings_.end() && last->label == key) ++last;
    if (first == last) return {};
    const auto index = static_cast<std::size_t>(first - readings_.begin());
    if (claimed_[index]) refuse(*first, "工况表中有不止一个工况的标签是 " + key + "，读数不知该归哪一个");
    std::fill(claimed_.begin() + static_cast<std::ptrdiff_t>(index),
              claimed_.begin() + static_cast<std::ptrdiff_t>(index) + (last - first), 1);
    return {&*first, static_cast<std::size_t>(last - first)};
}

void ObservedReadings::place(std::span<const ObservedReading> readings, const core::ComputedCase& computed,
                             std::vector<core::PiezometerReading>& placed) const {
    placed.clear();
    const double end = core::sectionEnd(computed.fields);
    const std::optional<double> base = computed.options.foundationElevation;
    for (const ObservedReading& reading : readings) {
        if (!(reading.x >= 0.0 && reading.x <= end)) {
            char x[runtime::kMaxDoubleTextLength], last[32];
            std::snprintf(last, sizeof last, "%.2f", end);
            refuse(reading, "x = " + std::string(x, runtime::formatDouble(x, reading.x)) +
                                " 不在断面内（断面自上游坝脚 x = 0 至排水棱体顶的上游角点 x = " + last + " m）");
        }
        if (reading.elevation && !base)
            refuse(reading, "给的是 水位（高程），而工况 " + reading.label +
                                " 没有 底高程：请在工况表中给出 底高程，或改填 水位高");
        const double height = reading.height ? *reading.height : *reading.elevation - *base;
        placed.push_back({reading.name, reading.x, height});
    }
}

void ObservedReadings::refuseUnclaimed() const {
    for (std::size_t i = 0; i < readings_.size(); ++i)
        if (!claimed_[i]) refuse(readings_[i], "工况表中没有标签为 " + readings_[i].label + " 的工况");
}

void ObservedReadings::refuse(const ObservedReading& reading, const std::string& reason) const {
    throw RunError(std::string(kTableName) + " " + fileName_ + " 第 " + std::to_string(reading.line) + " 行：" +
                   reason);
}

}  // namespace veltrane::batch
