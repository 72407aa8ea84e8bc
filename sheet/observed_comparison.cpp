#include "sheet/observed_comparison.h"

#include <cmath>

namespace veltrane::sheet {
namespace {

bool femMade(const CaseRecord& record) { return record.checkedWithFem && record.fem.error == fem::FemError::None; }

// The difference larger in size, keeping its sign.
void keepLarger(std::optional<double>& largest, double difference) {
    if (std::isnan(difference)) return;
    if (!largest || std::fabs(difference) > std::fabs(*largest)) largest = difference;
}

}  // namespace

ReadingAgainstLines againstLines(const CaseRecord& record, const RecordedReading& reading) {
    const core::Form1Fields& f = record.result.fields;
    const double H1 = f.H1.toDouble();
    ReadingAgainstLines against{core::readingPlace(f, reading.x, reading.height), core::formulaLevelAt(f, reading.x),
                                reading.x <= f.m1.toDouble() * H1, std::nullopt, false};
    if (femMade(record)) {
        against.fem = fem::surfaceLevelAt(record.fem, H1, reading.x);
        against.aboveFemBeyondAccuracy = reading.height - against.fem->height > against.fem->accuracy;
    }
    return against;
}

BackCalculation backCalculation(const CaseRecord& record) {
    BackCalculation back;
    const std::optional<double> measured = record.result.options.measuredDischarge;
    if (!measured) return back;
    const double k = record.result.fields.k.toDouble();
    const auto from = [&](double Q) -> std::optional<double> {
        if (!(Q > 0.0)) return std::nullopt;
        const double value = core::backCalculatedK(k, *measured, Q);
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    };
    back.formula = from(core::dischargeLitresPerSecond(record.result.fields.Q));
    if (femMade(record)) back.fem = from(core::litresPerSecondOf(record.fem.Q));
    return back;
}

LargestDifference largestDifference(const CaseRecord& record) {
    LargestDifference largest;
    for (const RecordedReading& reading : record.readings) {
        const ReadingAgainstLines against = againstLines(record, reading);
        // A level outside the body is no level of the seepage in it.
        if (against.place == core::ReadingPlace::AboveSurface || against.place == core::ReadingPlace::BelowFoundation)
            continue;
        keepLarger(largest.formula, reading.height - against.formula);
        if (against.fem) keepLarger(largest.fem, reading.height - against.fem->height);
    }
    return largest;
}

}  // namespace veltrane::sheet
