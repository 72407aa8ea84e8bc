#pragma once
// The discharge formula as its 34 steps, for CalculateDischarge and for anyone who needs to
// see every intermediate value (the tests compare each one bit for bit).
// trace(step, value) is called with each step's result as soon as it exists.
// Numbers 10, 15, 17 and 25 are the stores of Lb, dL, Le and a0, not operations: no trace.

#include "core/discharge.h"
#include "runtime/currency.h"
#include "runtime/variant.h"

namespace veltrane::core {

template <class Trace>
void evaluateDischarge(Form1Fields& f, Trace&& trace) {
    using namespace runtime;
    const Variant one = Variant::fromInteger(1);
    const Variant two = Variant::fromInteger(2);
    auto step = [&](int number, Variant value) {
        trace(number, value.toDouble());
        return value;
    };

    // Lb = ((m1·(Hd − H1) + b) + m2·(Hd − h)) − m·(h − H2)
    const Variant s1 = step(1, varSub(f.Hd, f.H1));
    const Variant s2 = step(2, varMul(f.m1, s1));
    const Variant s3 = step(3, varAdd(s2, f.b));
    const Variant s4 = step(4, varSub(f.Hd, f.h));
    const Variant s5 = step(5, varMul(f.m2, s4));
    const Variant s6 = step(6, varAdd(s3, s5));
    const Variant s7 = step(7, varSub(f.h, f.H2));
    const Variant s8 = step(8, varMul(f.m, s7));
    f.Lb = step(9, varSub(s6, s8));

    // dL = (m1·H1) ÷ (1 + 2·m1): fails for m1 = −0.5
    const Variant s11 = step(11, varMul(f.m1, f.H1));
    const Variant s12 = step(12, varMul(two, f.m1));
    const Variant s13 = step(13, varAdd(one, s12));
    f.dL = step(14, varDiv(s11, s13));

    f.Le = step(16, varAdd(f.Lb, f.dL));

    // a0 = √(Le² + (H1 − H2)²) − Le
    const Variant s18 = step(18, varPow(f.Le, two));
    const Variant s19 = step(19, varSub(f.H1, f.H2));
    const Variant s20 = step(20, varPow(s19, two));
    const Variant s21 = step(21, varAdd(s18, s20));
    const double s22 = s21.toDouble();
    trace(22, s22);
    const Variant s23 = step(23, Variant::fromDouble(squareRoot(s22)));
    f.a0 = step(24, varSub(s23, f.Le));

    // Q = ((L·k)·(H1² − (H2 + a0)²)) ÷ (2·Le): fails for Le = 0
    const Variant s26 = step(26, varMul(f.L, f.k));
    const Variant s27 = step(27, varPow(f.H1, two));
    const Variant s28 = step(28, varAdd(f.H2, f.a0));
    const Variant s29 = step(29, varPow(s28, two));
    const Variant s30 = step(30, varSub(s27, s29));
    const Variant s31 = step(31, varMul(s26, s30));
    const Variant s32 = step(32, varMul(two, f.Le));
    const Variant s33 = step(33, varDiv(s31, s32));
    f.Q = currencyFromDouble(s33.toDouble());  // only a quotient inside the currency range gets here
}

}  // namespace veltrane::core
