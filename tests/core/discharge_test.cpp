// The discharge formula, step by step and field by field.
#include <gtest/gtest.h>

#include <map>

#include "core/discharge.h"
#include "core/discharge_steps.h"
#include "runtime/error.h"
#include "tests/support/dam_inputs.h"
#include "tests/support/raises.h"

namespace veltrane::core {
namespace {

using runtime::Variant;

using testing::DamInputs;
using testing::store;

TEST(Discharge, WorkedExampleEveryStepBitExact) {
    const std::map<int, double> expected{
        {1, 3},
        {2, 9},
        {3, 11},
        {4, 25},
        {5, 62.5},
        {6, 73.5},
        {7, 3},
        {8, 4.5},
        {9, 69},
        {11, 90},
        {12, 6},
        {13, 7},
        {14, 12.857142857142858},
        {16, 81.85714285714286},
        {18, 6700.591836734695},
        {19, 25},
        {20, 625},
        {21, 7325.591836734695},
        {22, 7325.591836734695},
        {23, 85.58967132040347},
        {24, 3.732528463260607},
        {26, 20000},
        {27, 900},
        {28, 8.732528463260607},
        {29, 76.25705336165666},
        {30, 823.7429466383434},
        {31, 16474858.932766868},
        {32, 163.71428571428572},
        {33, testing::kWorkedExampleQuotient},
    };
    Form1Fields f;
    store(f, {});
    std::map<int, double> seen;
    evaluateDischarge(f, [&](int step, double value) { seen[step] = value; });

    ASSERT_EQ(seen.size(), expected.size());
    for (const auto& [step, value] : expected) EXPECT_EQ(seen.at(step), value) << "step " << step;
    EXPECT_EQ(f.Lb.toDouble(), 69);
    EXPECT_EQ(f.dL.toDouble(), 12.857142857142858);
    EXPECT_EQ(f.Le.toDouble(), 81.85714285714286);
    EXPECT_EQ(f.a0.toDouble(), 3.732528463260607);
    EXPECT_EQ(f.Q.tenThousandths, testing::kWorkedExampleDischargeCount);
    for (const Variant* derived : {&f.Lb, &f.dL, &f.Le, &f.a0}) EXPECT_EQ(derived->type(), Variant::Type::Double);
}

TEST(Discharge, ExchangedDepthsGiveANegativeDischarge) {
    Form1Fields f;
    DamInputs in;
    std::swap(in.H1, in.H2);
    store(f, in);
    CalculateDischarge(f);
    EXPECT_EQ(f.Lb.toDouble(), 181.5);
    EXPECT_EQ(f.Le.toDouble(), 183.64285714285714);
    EXPECT_EQ(f.a0.toDouble(), 1.6938606968408578);
    EXPECT_EQ(f.Q.tenThousandths, -533'372'668);
}

// What an earlier calculation left in the derived fields and in Q does not reach the next one.
TEST(Discharge, ALeftoverCalculationDoesNotFeedTheNext) {
    Form1Fields fresh, reused;
    store(fresh, {});
    CalculateDischarge(fresh);
    store(reused, {.H1 = 5, .H2 = 30, .m1 = 0.5});
    CalculateDischarge(reused);
    store(reused, {});
    CalculateDischarge(reused);
    for (auto field : {&Form1Fields::Lb, &Form1Fields::dL, &Form1Fields::Le, &Form1Fields::a0})
        EXPECT_EQ((reused.*field).toDouble(), (fresh.*field).toDouble());
    EXPECT_EQ(reused.Q, fresh.Q);
}

TEST(Discharge, PermeabilityOf1e10StillFitsTheCurrencyRange) {
    Form1Fields f;
    DamInputs in;
    in.k = 1e10;
    store(f, in);
    CalculateDischarge(f);
    // The quotient 10063177358583.602 (every step as for k = 100, a hundred million times the
    // product) kept to four decimals.
    EXPECT_EQ(f.Q.tenThousandths, 100'631'773'585'836'016);
}

// A failing step stops the calculation: fields it reached are new, the rest keep what an
// earlier calculation left there.
struct FailureCase {
    const char* name;
    DamInputs inputs;
    int error;
    double Lb;
    bool dLandLeAndA0Written;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class DischargeFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DischargeFailure, LeavesLaterFieldsAsTheyWere) {
    const FailureCase& c = GetParam();
    const Variant earlier = Variant::fromDouble(-12345.678);  // what a previous click left behind
    const runtime::Currency earlierQ{987654321};
    Form1Fields f;
    f.Lb = f.dL = f.Le = f.a0 = earlier;
    f.Q = earlierQ;
    store(f, c.inputs);

    EXPECT_THAT([&] { CalculateDischarge(f); }, testing::raises(c.error));
    EXPECT_EQ(f.Lb.toDouble(), c.Lb);
    for (const Variant* field : {&f.dL, &f.Le, &f.a0})
        EXPECT_EQ(field->toDouble() != earlier.toDouble(), c.dLandLeAndA0Written);
    EXPECT_EQ(f.Q, earlierQ);
}

DamInputs with(void (*change)(DamInputs&)) {
    DamInputs in;
    change(in);
    return in;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DischargeFailure,
    ::testing::Values(
        // 1 + 2·m1 = 0: step 14 divides by zero after Lb is stored.
        FailureCase{"UpstreamSlopeMinusHalf", with([](DamInputs& in) { in.m1 = -0.5; }), 11, 58.5, false},
        // 0 ÷ 0 at step 33 is a zero divisor too.
        FailureCase{"AllZero", DamInputs{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 11, 0, true},
        // A quotient of about 1.0063e16 is beyond the currency range.
        FailureCase{"PermeabilityBeyondCurrency", with([](DamInputs& in) { in.k = 1e13; }), 6, 69, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Discharge, AllZeroWritesZeroLengths) {
    Form1Fields f;
    store(f, DamInputs{0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THAT([&] { CalculateDischarge(f); }, testing::raises(runtime::kDivisionByZero));
    for (const Variant* field : {&f.Lb, &f.dL, &f.Le, &f.a0}) EXPECT_EQ(field->toDouble(), 0.0);
}

TEST(Discharge, ASquareBeyondTheDoubleRangeOverflows) {
    Form1Fields f;
    DamInputs in;
    in.H1 = 2e154;  // (H1 − H2)² at step 20 leaves the Double range
    in.Hd = 2e154;
    store(f, in);
    EXPECT_THAT([&] { CalculateDischarge(f); }, testing::raises(runtime::kOverflow));
    EXPECT_TRUE(f.a0.isEmpty());  // never reached
    EXPECT_FALSE(f.Le.isEmpty());
}

}  // namespace
}  // namespace veltrane::core
