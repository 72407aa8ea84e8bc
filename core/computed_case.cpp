#include "core/computed_case.h"

namespace veltrane::core {

void computeCase(ComputedCase& computed) {
    CalculateDischarge(computed.fields);
    computed.values = derivedValues(computed.fields);
}

CaseReview reviewCase(const Form1Fields& completed) {
    return {plausibilityChecks(completed), seepageLineTable(completed)};
}

}  // namespace veltrane::core
