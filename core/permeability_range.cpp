#include "core/permeability_range.h"

#include "core/seepage.h"
#include "runtime/error.h"

namespace veltrane::core {

DischargeAtK dischargeAtK(const Form1Fields& f, double k) {
    Form1Fields copy = f;
    copy.k = runtime::Variant::fromDouble(k);
    try {
        CalculateDischarge(copy);
    } catch (const runtime::RuntimeError& error) {
        return {k, 0.0, {}, error.number()};
    }
    return {k, dischargePerMetre(copy), copy.Q, 0};
}

DischargeRange dischargeRange(const Form1Fields& f, const CaseOptions& options) {
    DischargeRange range;
    if (options.kLow) range.low = dischargeAtK(f, *options.kLow);
    if (options.kHigh) range.high = dischargeAtK(f, *options.kHigh);
    return range;
}

}  // namespace veltrane::core
