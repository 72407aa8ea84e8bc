#include "core/computed_case.h"

namespace veltrane::core {

void computeCase(ComputedCase& computed) {
    CalculateDischarge(computed.fields);
    computed.values = derivedValues(computed.fields);
}

CaseReview reviewCase(const ComputedCase& completed, std::optional<double> numericalExitGradient) {
    const Form1Fields& f = completed.fields;
    return {plausibilityChecks(f),
            designChecks(f, completed.options, numericalExitGradient),
            seepageLineTable(f),
            drainFaceIntersection(f),
            meanGradient(f),
            exitGradient(f),
            dischargeRange(f, completed.options)};
}

}  // namespace veltrane::core
