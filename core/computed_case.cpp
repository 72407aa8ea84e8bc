#include "core/computed_case.h"

namespace veltrane::core {

ComputedCase computeCase(const Form1Fields& inputs) {
    ComputedCase result{inputs, {}};
    CalculateDischarge(result.fields);
    result.values = derivedValues(result.fields);
    return result;
}

CaseReview reviewCase(const Form1Fields& completed) {
    return {plausibilityChecks(completed), seepageLineTable(completed)};
}

}  // namespace veltrane::core
