#include "runtime/currency.h"

#include <cmath>

#include "runtime/error.h"

namespace veltrane::runtime {
namespace {

// Both edges are powers of two, so exact as Doubles: the largest count, 2^63 − 1, is not,
// and comparing against it would round it up to 2^63 and let 2^63 through.
constexpr double kTwoTo63 = 9223372036854775808.0;

double roundHalfToEven(double x) {
    // Rounded on the magnitude: for x ≥ 0, x − floor(x) is exact, so ties are seen as ties.
    const double magnitude = std::fabs(x);
    const double below = std::floor(magnitude);
    const double fraction = magnitude - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
    return std::copysign(rounded, x);
}

}  // namespace

Currency currencyFromDouble(double value) {
    const double count = roundHalfToEven(value * 10000.0);
    if (!(count >= -kTwoTo63 && count < kTwoTo63)) raiseOverflow();  // NaN fails here too
    return Currency{static_cast<std::int64_t>(count)};
}

std::string currencyToUtf8(Currency value) {
    const bool negative = value.tenThousandths < 0;
    // Magnitude in unsigned arithmetic: the most negative count has no positive twin.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.tenThousandths)
                                             : static_cast<std::uint64_t>(value.tenThousandths);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        int digits = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        const std::string tail = std::to_string(fraction);
        text += '.';
        text.append(static_cast<std::size_t>(digits) - tail.size(), '0');
        text += tail;
    }
    return text;
}

std::u16string currencyToText(Currency value) {
    const std::string ascii = currencyToUtf8(value);
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace veltrane::runtime
