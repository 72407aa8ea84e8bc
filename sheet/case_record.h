#pragma once
// How a case waits for its page: a compact record of what the page shows, appended to a
// string. Texts are kept shortened to what the page shows of them.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/computed_case.h"
#include "core/quantities.h"
#include "fem/fem_check.h"
#include "sheet/calculation_sheet.h"

namespace veltrane::sheet {

// A piezometer's reading: its name, x from the upstream toe and the water's height above the
// foundation, m.
struct RecordedReading {
    ShownText name;
    double x = 0.0;
    double height = 0.0;
};

struct CaseRecord {
    bool computed = false;
    ShownText label;
    ShownText project;  // 工程, empty when not given
    // A computed case.
    core::ComputedCase result{};
    core::CaseReview review{};
    bool drawable = false;        // whether the section can be drawn to scale
    bool checkedWithFem = false;  // whether the finite-element check was asked for; then fem holds it
    fem::FemCheck fem{};
    std::vector<RecordedReading> readings;  // the case's piezometers, in the table's order
    // A failed case: what was typed, and why it failed.
    std::array<ShownText, core::kInputQuantities.size()> typed;
    ShownText error;
};

// Appends the record; every text shortened to limit characters.
void appendRecord(std::string& records, const CaseRecord& record, std::size_t limit);

// The records of a string one after another; the texts point into it.
class RecordReader {
public:
    explicit RecordReader(std::string_view records) : rest_(records) {}
    // False at the end.
    bool next(CaseRecord& record);
    // The bytes not yet read.
    std::size_t left() const { return rest_.size(); }

private:
    ShownText text();
    template <class T>
    void value(T& out);

    std::string_view rest_;
};

}  // namespace veltrane::sheet
