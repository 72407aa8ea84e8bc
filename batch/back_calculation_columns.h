#pragma once
// The columns a table with measured discharges (实测渗流量, L/s) gets before error: k
// back-calculated from the measured discharge through the formula's Q and through the
// numerical check's (with --fem), in the unit of k. Empty where the row gives no measured
// discharge, or the check was not made.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/case_options.h"
#include "core/computed_case.h"
#include "fem/fem_check.h"

namespace veltrane::batch {

inline constexpr std::string_view kMeasuredDischargeColumn = "实测渗流量";
// Its place among core::kOptionalInputs.
inline std::size_t measuredDischargeOption() {
    return static_cast<std::size_t>(
        std::find_if(core::kOptionalInputs.begin(), core::kOptionalInputs.end(),
                     [](const core::OptionalInput& input) { return input.symbol == kMeasuredDischargeColumn; }) -
        core::kOptionalInputs.begin());
}

inline constexpr std::array<std::string_view, 2> kBackCalculationColumnNames{"k反算", "k反算FEM"};
// Those a run writes: k反算FEM with the check only.
constexpr std::span<const std::string_view> backCalculationColumns(bool fem) {
    return std::span(kBackCalculationColumnNames).first(fem ? 2 : 1);
}

// The row's k反算 (and k反算FEM when fem is given), each after a delimiter, in the shortest
// text that reads back as the same Double; empty where no measured discharge was given or the
// check was not made.
void appendBackCalculatedK(std::string& out, char delimiter, const core::ComputedCase& computed,
                           const fem::FemCheck* fem);

}  // namespace veltrane::batch
