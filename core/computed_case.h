#pragma once
// One case through the window's calculation, with every reading that follows from it,
// computed once and handed to whoever shows it: a row of the batch's result, a page of the
// calculation sheet.

#include <array>

#include "core/case_options.h"
#include "core/derived_quantities.h"
#include "core/discharge.h"
#include "core/plausibility_checks.h"
#include "core/seepage.h"

namespace veltrane::core {

struct ComputedCase {
    Form1Fields fields;    // as CalculateDischarge left them
    DerivedValues values;  // kDerivedQuantities, in its order
    CaseOptions options;   // what a table said beyond the ten numbers; the window says nothing
};

// The case whose fields hold the ten inputs, computed in place: through CalculateDischarge,
// which raises a run-time error when a step fails, then every derived value.
void computeCase(ComputedCase& computed);

inline ComputedCase computeCase(const Form1Fields& inputs) {
    ComputedCase computed{inputs, {}, {}};
    computeCase(computed);
    return computed;
}

// What a reviewer looks at beyond the numbers: the plausibility checks and the seepage
// line's stations.
struct CaseReview {
    std::array<CheckResult, kCheckCount> checks;
    std::array<SeepageStation, kSeepageLineSteps + 1> seepageLine;
};

CaseReview reviewCase(const Form1Fields& completed);

}  // namespace veltrane::core
