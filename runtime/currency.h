#pragma once
// The currency value that Q is kept in: a signed 64-bit count of ten-thousandths.

#include <cstdint>
#include <string>

namespace veltrane::runtime {

struct Currency {
    std::int64_t tenThousandths = 0;
    friend bool operator==(const Currency&, const Currency&) = default;
};

// value × 10000, rounded to a Double, then to the nearest count (ties to even);
// outside the 64-bit range, or not finite: overflow error 6.
Currency currencyFromDouble(double value);
// Exact decimal, at most four decimals, no trailing zeros or point: "100631.7736", "-0.5", "0".
std::u16string currencyToText(Currency value);
std::string currencyToUtf8(Currency value);

}  // namespace veltrane::runtime
