#pragma once
// A case's measurements against its computed lines, as the case's 实测对比 and the summary
// page both show them: each piezometer's reading against the formula's line and the numerical
// check's free surface at its x, and k back-calculated from the measured discharge.

#include <cstddef>
#include <optional>

#include "core/back_calculation.h"
#include "fem/surface_level.h"
#include "sheet/case_record.h"

namespace veltrane::sheet {

struct ReadingAgainstLines {
    core::ReadingPlace place;
    double formula;                        // the formula's line at x, m above the foundation; NaN where it has ended
    bool underReservoir;                   // x upstream of the reservoir's edge: both lines stand at H1 there
    std::optional<fem::SurfaceLevel> fem;  // when the check was made; its height NaN past the exit point
    // Above the numerical free surface by more than the check's accuracy there.
    bool aboveFemBeyondAccuracy;
};
ReadingAgainstLines againstLines(const CaseRecord& record, const RecordedReading& reading);

struct BackCalculation {
    std::optional<double> formula;  // k × measured ÷ Q, 10^-8 m/s
    std::optional<double> fem;      // k × measured ÷ Q_FEM
};
// Nothing where no discharge was measured, or the computed one does not flow downstream.
BackCalculation backCalculation(const CaseRecord& record);

// The reading whose difference from the line is largest in size, as measured − computed, m;
// none where no reading in the body has a computed level.
struct LargestDifference {
    std::optional<double> formula;
    std::optional<double> fem;
};
LargestDifference largestDifference(const CaseRecord& record);

}  // namespace veltrane::sheet
