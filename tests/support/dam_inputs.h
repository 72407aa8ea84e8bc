#pragma once
// The ten numbers of a dam as plain Doubles, the worked example by default, and how they
// reach the window's fields.

#include "core/computed_case.h"
#include "core/discharge.h"
#include "runtime/variant.h"
#include "tests/support/worked_example.h"

namespace veltrane::testing {

constexpr double workedExample(std::size_t quantity) { return kWorkedExampleInputs[quantity].value; }

// In core::kInputQuantities order.
struct DamInputs {
    double H1 = workedExample(0), H2 = workedExample(1), Hd = workedExample(2), m1 = workedExample(3),
           m2 = workedExample(4), h = workedExample(5), m = workedExample(6), b = workedExample(7),
           k = workedExample(8), L = workedExample(9);
};

inline void store(core::Form1Fields& f, const DamInputs& in) {
    using runtime::Variant;
    f.H1 = Variant::fromDouble(in.H1);
    f.H2 = Variant::fromDouble(in.H2);
    f.Hd = Variant::fromDouble(in.Hd);
    f.m1 = Variant::fromDouble(in.m1);
    f.m2 = Variant::fromDouble(in.m2);
    f.h = Variant::fromDouble(in.h);
    f.m = Variant::fromDouble(in.m);
    f.b = Variant::fromDouble(in.b);
    f.k = Variant::fromDouble(in.k);
    f.L = Variant::fromDouble(in.L);
}

// The fields after a calculation of these inputs that completes.
inline core::Form1Fields calculated(const DamInputs& in) {
    core::Form1Fields f;
    store(f, in);
    core::CalculateDischarge(f);
    return f;
}

// The case through the calculation with every reading that follows, as the sheet takes it.
inline core::ComputedCase computedCase(const DamInputs& in) {
    core::Form1Fields f;
    store(f, in);
    return core::computeCase(f);
}

// The same case with what a table said beyond the ten numbers.
inline core::ComputedCase withOptions(const DamInputs& in, const core::CaseOptions& options) {
    core::ComputedCase computed = computedCase(in);
    computed.options = options;
    return computed;
}

}  // namespace veltrane::testing
