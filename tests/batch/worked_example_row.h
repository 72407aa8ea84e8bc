#pragma once
// The worked example of tests/support as a table holds it: the header, the row of its ten
// numbers, and the columns the batch adds to it.

#include <string>

#include "core/quantities.h"
#include "tests/support/worked_example.h"

namespace veltrane::batch::testing {

// The ten columns in the quantities' order, joined by delimiter.
inline std::string quantityHeader(char delimiter = ',') {
    std::string header;
    for (const core::InputQuantity& quantity : core::kInputQuantities)
        (header += header.empty() ? "" : std::string(1, delimiter)) += quantity.symbol;
    return header;
}

// The worked example's numbers in the same order.
inline std::string workedExampleRow(char delimiter = ',') {
    std::string row;
    for (const veltrane::testing::WorkedExampleInput& input : veltrane::testing::kWorkedExampleInputs)
        (row += row.empty() ? "" : std::string(1, delimiter)) += input.text;
    return row;
}

// What the batch adds to the row: Lb, dL, Le, a0, the window's Q and an empty error.
inline std::string workedExampleDerived(char delimiter = ',') {
    std::string derived;
    for (const char* value : {"69", "12.857142857142858", "81.85714285714286", "3.732528463260607",
                              veltrane::testing::kWorkedExampleDischarge, ""})
        (derived += delimiter) += value;
    return derived;
}

}  // namespace veltrane::batch::testing
