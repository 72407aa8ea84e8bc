// Arithmetic on tagged values: always a Double, and an error instead of an infinity.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "runtime/error.h"
#include "runtime/variant.h"
#include "tests/support/raises.h"

namespace veltrane::runtime {
namespace {

Variant d(double v) { return Variant::fromDouble(v); }

TEST(Variant, MixedOperandsYieldDoubles) {
    const Variant two = Variant::fromInteger(2);
    const Variant one = Variant::fromInteger(1);
    EXPECT_EQ(varMul(two, d(2.5)).toDouble(), 5.0);
    EXPECT_EQ(varAdd(one, d(0.5)).type(), Variant::Type::Double);
    EXPECT_EQ(varSub(d(3), d(5)).toDouble(), -2.0);
    EXPECT_EQ(varDiv(d(1), d(3)).toDouble(), 1.0 / 3.0);
    EXPECT_EQ(varPow(d(-3), two).toDouble(), 9.0);
    EXPECT_EQ(varAdd(Variant(), d(4)).toDouble(), 4.0);  // Empty counts as 0
}

// The square is the product correctly rounded once, whatever a library's pow would give.
TEST(Variant, SquareIsTheCorrectlyRoundedProduct) {
    const Variant two = Variant::fromInteger(2);
    const std::pair<double, double> squares[] = {
        {81.85714285714286, 6700.591836734695},    // Le² of the worked example
        {8.732528463260607, 76.25705336165666},    // (H2 + a0)² of the worked example
        {1.0000000000000002, 1.0000000000000004},  // (1 + 2⁻⁵²)² rounds its 2⁻¹⁰⁴ away
        {1e-160, 1e-320},                          // a subnormal result
        {3e153, 9.000000000000001e306},
    };
    for (const auto& [x, square] : squares) EXPECT_EQ(varPow(d(x), two).toDouble(), square) << x;
}

TEST(Variant, FailuresRaiseRunTimeErrors) {
    const Variant two = Variant::fromInteger(2);
    const struct {
        const char* what;
        std::function<void()> operation;
        int error;
    } table[] = {
        {"x ÷ 0", [] { varDiv(d(5), d(0)); }, 11},
        {"0 ÷ 0", [] { varDiv(d(0), d(0)); }, 11},
        {"x ÷ −0", [] { varDiv(d(1), d(-0.0)); }, 11},
        {"÷ Empty", [] { varDiv(d(1), Variant()); }, 11},
        {"product too large", [] { varMul(d(1e200), d(1e200)); }, 6},
        {"sum too large", [] { varAdd(d(1.7e308), d(1.7e308)); }, 6},
        {"difference too large", [] { varSub(d(-1.7e308), d(1.7e308)); }, 6},
        {"quotient too large", [] { varDiv(d(1e300), d(1e-300)); }, 6},
        {"square too large", [&] { varPow(d(1.35e154), two); }, 6},
        {"square root of a negative", [] { squareRoot(-1.0); }, 5},
    };
    for (const auto& row : table) EXPECT_THAT(row.operation, testing::raises(row.error)) << row.what;
    EXPECT_NO_THROW(varPow(d(1.34e154), two));
}

TEST(Variant, TextOfAValue) {
    EXPECT_EQ(varToText(Variant()), u"");
    EXPECT_EQ(varToText(d(2.5)), u"2.5");
    EXPECT_EQ(varToText(Variant::fromInteger(-7)), u"-7");
}

TEST(RuntimeErrorText, CarriesNumberAndChineseMessage) {
    using ::testing::AllOf;
    using ::testing::HasSubstr;
    using ::testing::Property;
    using ::testing::Throws;
    EXPECT_THAT([] { raiseDivisionByZero(); },
                Throws<RuntimeError>(AllOf(Property("number", &RuntimeError::number, 11),
                                           Property("message", &RuntimeError::message, "除数为零"),
                                           Property("numberAndMessage", &RuntimeError::numberAndMessage, "11 除数为零"),
                                           Property("report", &RuntimeError::report, "运行时错误 '11':\n\n除数为零"))));
    EXPECT_THAT([] { raiseControlCallFailed(static_cast<std::int32_t>(0x80004005), "Text5", TextMember::Write); },
                Throws<RuntimeError>(AllOf(Property("number", &RuntimeError::number, 440),
                                           Property("message", &RuntimeError::message, HasSubstr("Text5")),
                                           Property("message", &RuntimeError::message, HasSubstr("80004005")))));
}

}  // namespace
}  // namespace veltrane::runtime
