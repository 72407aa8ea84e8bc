#pragma once
// q and Q for the ends of the range of k an engineer gives beside k itself. Q goes through the
// window's own calculation with k replaced, so it is the currency the window would show for
// that k. The seepage line does not depend on k: only q and Q scale with it.

#include <optional>

#include "core/case_options.h"
#include "core/discharge.h"
#include "runtime/currency.h"

namespace veltrane::core {

struct DischargeAtK {
    double k = 0.0;       // 10^-8 m/s
    double q = 0.0;       // 10^-8 m²/s, per metre of dam
    runtime::Currency Q;  // 10^-8 m³/s, the whole dam, as the window shows it
    int error = 0;        // the run-time error's number when the calculation failed (6: Q beyond the currency range)
};

// The calculation of these fields' ten inputs with k replaced.
DischargeAtK dischargeAtK(const Form1Fields& f, double k);

struct DischargeRange {
    std::optional<DischargeAtK> low, high;  // for k下限 and k上限, where given
};
DischargeRange dischargeRange(const Form1Fields& f, const CaseOptions& options);

}  // namespace veltrane::core
