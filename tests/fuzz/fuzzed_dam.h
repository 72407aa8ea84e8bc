#pragma once
// Ten numbers of a dam from a fuzzer's bytes: numbers of any bits, and dams of every size,
// lengths of a few metres scaled by a power of two from the subnormal to beyond the Double
// range.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "tests/support/dam_inputs.h"

namespace veltrane::fuzzing {

inline testing::DamInputs fuzzedDam(FuzzedDataProvider& input) {
    const double scale = std::ldexp(1.0, input.ConsumeIntegralInRange(-1100, 1100));
    const auto number = [&](double unit) {
        if (input.ConsumeBool()) return std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>());
        return input.ConsumeIntegralInRange(0, 200) / 4.0 * unit;
    };
    // Braced: the numbers are drawn in the order written.
    return {number(scale), number(scale), number(scale), number(1), number(1),
            number(scale), number(1),     number(scale), number(1), number(1)};
}

}  // namespace veltrane::fuzzing
