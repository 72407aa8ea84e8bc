// Arithmetic on tagged values: always a Double, and an error instead of an infinity.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/error.h"
#include "runtime/variant.h"

namespace veltrane::runtime {
namespace {

Variant d(double v) { return Variant::fromDouble(v); }

int errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

RuntimeError caught(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const RuntimeError& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return RuntimeError(0, "");
}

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

TEST(Variant, SquareIsTheCorrectlyRoundedProduct) {
    const Variant two = Variant::fromInteger(2);
    for (double x : {81.85714285714286, 8.732528463260607, 1.0000000000000002, 1e-160, 3e153})
        EXPECT_EQ(varPow(d(x), two).toDouble(), x * x) << x;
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
    for (const auto& row : table) EXPECT_EQ(errorOf(row.operation), row.error) << row.what;
    EXPECT_EQ(errorOf([&] { varPow(d(1.34e154), two); }), 0);
}

TEST(Variant, TextOfAValue) {
    EXPECT_EQ(varToText(Variant()), u"");
    EXPECT_EQ(varToText(d(2.5)), u"2.5");
    EXPECT_EQ(varToText(Variant::fromInteger(-7)), u"-7");
}

TEST(RuntimeErrorText, CarriesNumberAndChineseMessage) {
    const RuntimeError zero = caught([] { raiseDivisionByZero(); });
    EXPECT_EQ(zero.number(), 11);
    EXPECT_EQ(zero.message(), "除数为零");
    EXPECT_EQ(zero.numberAndMessage(), "11 除数为零");
    EXPECT_EQ(zero.report(), "运行时错误 '11':\n\n除数为零");

    const RuntimeError refused =
        caught([] { raiseControlCallFailed(static_cast<std::int32_t>(0x80004005), "Text5", TextMember::Write); });
    EXPECT_EQ(refused.number(), 440);
    EXPECT_NE(refused.message().find("Text5"), std::string::npos);
    EXPECT_NE(refused.message().find("80004005"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::runtime
