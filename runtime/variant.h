#pragma once
// Tagged values as the dam's fields hold them. Every arithmetic operation yields a Double,
// rounded to IEEE double before the next step uses it; a zero divisor or a result beyond
// the Double range raises a run-time error instead of producing an infinity or a NaN.

#include <cstdint>
#include <string>

namespace veltrane::runtime {

class Variant {
public:
    enum class Type : std::uint8_t { Empty, Integer, Double };

    Variant() = default;  // Empty, as a field is before its first calculation
    static Variant fromInteger(std::int16_t value) { return Variant(Type::Integer, value); }
    static Variant fromDouble(double value) { return Variant(Type::Double, value); }

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    // Empty reads as 0; integers convert exactly.
    double toDouble() const { return value_; }

private:
    Variant(Type type, double value) : type_(type), value_(value) {}
    Type type_ = Type::Empty;
    double value_ = 0.0;
};

Variant varAdd(const Variant& left, const Variant& right);
Variant varSub(const Variant& left, const Variant& right);
Variant varMul(const Variant& left, const Variant& right);
Variant varDiv(const Variant& left, const Variant& right);  // zero divisor (0 ÷ 0 too): error 11
Variant varPow(const Variant& left, const Variant& right);  // power 2 is the exact square
double squareRoot(double value);                            // negative: error 5

// The text of a value: Empty is "", numbers as doubleToText makes them.
std::u16string varToText(const Variant& value);

}  // namespace veltrane::runtime
