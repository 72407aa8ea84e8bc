#pragma once
// One case through the window's calculation, with every reading that follows from it,
// computed once and handed to whoever shows it: a row of the batch's result, a page of the
// calculation sheet.

#include <array>
#include <optional>

#include "core/case_options.h"
#include "core/derived_quantities.h"
#include "core/design_checks.h"
#include "core/discharge.h"
#include "core/permeability_range.h"
#include "core/plausibility_checks.h"
#include "core/seepage.h"
#include "core/seepage_line_geometry.h"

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

// What a reviewer looks at beyond the numbers: the plausibility checks, the design checks, the
// seepage line's stations and where the line meets the drain's face, its gradients, and q and
// Q over the range of k.
struct CaseReview {
    std::array<CheckResult, kCheckCount> checks;
    std::array<DesignCheckResult, std::tuple_size_v<decltype(kDesignCheckDescriptions)>> designChecks;
    std::array<SeepageStation, kSeepageLineSteps + 1> seepageLine;
    DrainFaceIntersection drainFace;
    double meanGradient;
    double exitGradient;
    DischargeRange kRange;
};

// For a case whose calculation completed. numericalExitGradient: the largest gradient where the
// water leaves in a numerical solution of the section, when one was made (designChecks).
CaseReview reviewCase(const ComputedCase& completed, std::optional<double> numericalExitGradient = std::nullopt);

}  // namespace veltrane::core
