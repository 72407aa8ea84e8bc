#include "runtime/variant.h"

#include <cmath>

#include "runtime/error.h"
#include "runtime/number_text.h"

namespace veltrane::runtime {
namespace {

// Operands are always finite (nothing else can be typed or stored), so a result that is
// not finite is one that left the Double range.
Variant checked(double result) {
    if (!std::isfinite(result)) raiseOverflow();
    return Variant::fromDouble(result);
}

}  // namespace

Variant varAdd(const Variant& left, const Variant& right) { return checked(left.toDouble() + right.toDouble()); }

Variant varSub(const Variant& left, const Variant& right) { return checked(left.toDouble() - right.toDouble()); }

Variant varMul(const Variant& left, const Variant& right) { return checked(left.toDouble() * right.toDouble()); }

Variant varDiv(const Variant& left, const Variant& right) {
    const double divisor = right.toDouble();
    if (divisor == 0.0) raiseDivisionByZero();  // 0 ÷ 0 as well: a zero divisor is never a number
    return checked(left.toDouble() / divisor);
}

Variant varPow(const Variant& left, const Variant& right) {
    const double base = left.toDouble();
    const double exponent = right.toDouble();
    // The formula only squares. x·x is the correctly rounded square on every platform,
    // whereas a library pow() is not guaranteed to be.
    const double result = exponent == 2.0 ? base * base : std::pow(base, exponent);
    if (std::isnan(result)) raiseInvalidCall();  // a negative base to a fractional power
    return checked(result);
}

double squareRoot(double value) {
    if (value < 0.0) raiseInvalidCall();
    return std::sqrt(value);
}

std::u16string varToText(const Variant& value) {
    return value.isEmpty() ? std::u16string() : doubleToText(value.toDouble());
}

}  // namespace veltrane::runtime
