#include "core/seepage.h"

#include <cmath>

namespace veltrane::core {
namespace {

double value(const runtime::Variant& field) { return field.toDouble(); }

}  // namespace

double differenceOfSquares(const Form1Fields& f) {
    const double H1 = value(f.H1);
    const double end = heightAtLe(f);
    return H1 * H1 - end * end;
}

double dischargePerMetre(const Form1Fields& f) {
    const double numerator = value(f.k) * differenceOfSquares(f);
    return numerator / (2.0 * value(f.Le));
}

double dischargeCubicMetresPerSecond(runtime::Currency Q) { return static_cast<double>(Q.tenThousandths) / 1e12; }

double dischargeCubicMetresPerDay(runtime::Currency Q) { return static_cast<double>(Q.tenThousandths) * 864.0 / 1e10; }

double heightAtLe(const Form1Fields& f) { return value(f.H2) + value(f.a0); }

double meanGradient(const Form1Fields& f) { return (value(f.H1) - value(f.H2)) / value(f.Le); }

double exitGradient(const Form1Fields& f) { return dischargePerMetre(f) / (value(f.k) * heightAtLe(f)); }

double seepageLineHeight(const Form1Fields& f, double x) {
    const double H1 = value(f.H1);
    const double drop = differenceOfSquares(f) * x / value(f.Le);
    return std::sqrt(H1 * H1 - drop);
}

std::array<SeepageStation, kSeepageLineSteps + 1> seepageLineTable(const Form1Fields& f) {
    const double first = value(f.dL);
    const double last = value(f.Le);
    const double span = last - first;
    std::array<SeepageStation, kSeepageLineSteps + 1> table{};
    for (int i = 0; i < kSeepageLineSteps; ++i) {
        const double x = first + span * i / kSeepageLineSteps;
        table[static_cast<std::size_t>(i)] = {x, seepageLineHeight(f, x)};
    }
    table.back() = {last, heightAtLe(f)};
    return table;
}

}  // namespace veltrane::core
