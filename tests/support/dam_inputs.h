#pragma once
// The ten numbers of a dam as plain Doubles, the worked example by default, and how they
// reach the window's fields.

#include "core/computed_case.h"
#include "core/discharge.h"
#include "runtime/variant.h"

namespace veltrane::testing {

struct DamInputs {
    double H1 = 30, H2 = 5, Hd = 33, m1 = 3, m2 = 2.5, h = 8, m = 1.5, b = 2, k = 100, L = 200;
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

}  // namespace veltrane::testing
