#include "batch/back_calculation_columns.h"

#include <cmath>

#include "core/back_calculation.h"
#include "runtime/number_text.h"

namespace veltrane::batch {

void appendBackCalculatedK(std::string& out, char delimiter, const core::ComputedCase& computed,
                           const fem::FemCheck* fem) {
    const std::optional<double> measured = computed.options.measuredDischarge;
    const double k = computed.fields.k.toDouble();
    // No k follows from a discharge that does not flow downstream, nor one the Double cannot hold.
    const auto append = [&](double Q) {
        out += delimiter;
        if (!measured || !(Q > 0.0)) return;
        const double back = core::backCalculatedK(k, *measured, Q);
        char text[runtime::kMaxDoubleTextLength];
        if (std::isfinite(back)) out.append(text, runtime::formatDouble(text, back));
    };
    append(core::dischargeLitresPerSecond(computed.fields.Q));
    if (fem != nullptr) append(fem->error == fem::FemError::None ? core::litresPerSecondOf(fem->Q) : 0.0);
}

}  // namespace veltrane::batch
