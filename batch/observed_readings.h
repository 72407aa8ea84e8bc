#pragma once
// veltrane-batch --observed: the piezometers' readings of the cases, a second table beside the
// cases' one (CSV or TSV, UTF-8, GBK or UTF-16, read as the cases' table is). One row a
// reading: the case's label (the first column that is none of the others, as in the cases'
// table), 测点 (the piezometer's name), x (m from the upstream toe) and either 水位 (an
// elevation, which needs the case's 底高程) or 水位高 (m above the foundation).
//
// A reading that cannot be placed stops the whole run with its row and why, as a bad row of
// the cases' table would: one whose label names no case (or a label two cases share), whose x
// lies outside the section, or whose 水位 comes without the case's 底高程.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/file_messages.h"
#include "core/back_calculation.h"
#include "core/computed_case.h"

namespace veltrane::batch {

struct ObservedReading {
    std::string label;  // UTF-8, without the blanks around it
    std::string name;   // 测点, UTF-8
    double x = 0.0;
    std::optional<double> elevation;  // 水位, m
    std::optional<double> height;     // 水位高, m above the foundation
    std::uint64_t line = 0;           // where the row stands in its file, from 1
};

class ObservedReadings {
public:
    // The whole table; fileName (UTF-8) names it in messages. Raises RunError for a table that
    // is not one of readings, with the row and the reason.
    static ObservedReadings read(ByteSource& source, char delimiter, std::string fileName);

    // The readings of the case labelled so (UTF-8, blanks around it set aside), in the file's
    // order; empty when it has none. Called once for each case, in table order, on one thread:
    // a second case of a label that has readings is refused.
    std::span<const ObservedReading> claim(std::string_view label);

    // Each reading as the case's page sets it against the line: height above the foundation.
    // Raises RunError for one that cannot be placed in the computed case.
    void place(std::span<const ObservedReading> readings, const core::ComputedCase& computed,
               std::vector<core::PiezometerReading>& placed) const;

    // Once every case is read: RunError for the first reading whose label named none.
    void refuseUnclaimed() const;

    std::size_t size() const { return readings_.size(); }

private:
    [[noreturn]] void refuse(const ObservedReading& reading, const std::string& reason) const;

    std::string fileName_;
    std::vector<ObservedReading> readings_;  // by label, each label's in the file's order
    std::vector<char> claimed_;              // one for each reading
};

}  // namespace veltrane::batch
