// Rounded text from the exact decimal value of a Double, rounded once, halves to even.
#include "runtime/rounded_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace veltrane::runtime {
namespace {

struct Fixed {
    double value;
    int decimals;
    const char* text;
};

class FixedDecimals : public ::testing::TestWithParam<Fixed> {};

TEST_P(FixedDecimals, RoundsTheExactValue) {
    EXPECT_EQ(fixedDecimalText(GetParam().value, GetParam().decimals), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, FixedDecimals,
    ::testing::Values(Fixed{12.857142857142858, 2, "12.86"}, Fixed{33, 2, "33.00"},
                      Fixed{0.57618921031413095, 3, "0.576"},
                      // 1.00499999999999989…, 2.67499999999999982…, 0.28499999999999998…: below the half.
                      Fixed{1.005, 2, "1.00"}, Fixed{2.675, 2, "2.67"}, Fixed{0.285, 2, "0.28"},
                      // 0.11500000000000000499…, 2.34500000000000019…: above it.
                      Fixed{0.115, 2, "0.12"}, Fixed{2.345, 2, "2.35"},
                      // Exactly halfway: to the even digit.
                      Fixed{2.125, 2, "2.12"}, Fixed{0.375, 2, "0.38"}, Fixed{2.5, 0, "2"},
                      // Nothing left of a small negative value but zero, written without a sign.
                      Fixed{-0.001, 2, "0.00"}, Fixed{-0.0, 2, "0.00"}, Fixed{-0.005000001, 2, "-0.01"},
                      Fixed{-2.345, 2, "-2.35"}, Fixed{1e20, 2, "100000000000000000000.00"},
                      Fixed{std::numeric_limits<double>::infinity(), 2, "inf"},
                      Fixed{std::numeric_limits<double>::quiet_NaN(), 2, "nan"}));

struct Significant {
    double value;
    const char* text;
};

class FourFigures : public ::testing::TestWithParam<Significant> {};

TEST_P(FourFigures, RoundsTheExactValue) {
    EXPECT_EQ(significantFiguresText(GetParam().value, 4), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, FourFigures,
                         ::testing::Values(Significant{503.1588679291801, "503.2"},
                                           Significant{0.001006317736, "0.001006"}, Significant{86.9458523904, "86.95"},
                                           Significant{2.5, "2.500"}, Significant{0, "0.000"},
                                           Significant{-46.0833985152, "-46.08"},
                                           // 9.99949999999999939…: stays below ten; 9.9995000000000012…: becomes 10.00.
                                           Significant{9.9995, "9.999"}, Significant{9.999500000000001, "10.00"},
                                           Significant{1234567, "1235000"}, Significant{1.0065e-5, "0.00001006"},
                                           Significant{1.0065e-7, "1.007E-07"}, Significant{1e-12, "1.000E-12"},
                                           Significant{9.9996e14, "1.000E+15"},
                                           Significant{123456789012345678.0, "1.235E+17"}));

}  // namespace
}  // namespace veltrane::runtime
