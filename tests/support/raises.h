#pragma once
// Matchers for code that must raise a run-time error: EXPECT_THAT([&] { ... }, raises(kOverflow)).

#include <gmock/gmock.h>

#include <string>

#include "runtime/error.h"

namespace veltrane::testing {

inline auto raises(int number) {
    return ::testing::Throws<runtime::RuntimeError>(
        ::testing::Property("number", &runtime::RuntimeError::number, number));
}

inline auto raises(int number, const std::string& message) {
    return ::testing::Throws<runtime::RuntimeError>(
        ::testing::AllOf(::testing::Property("number", &runtime::RuntimeError::number, number),
                         ::testing::Property("message", &runtime::RuntimeError::message, message)));
}

}  // namespace veltrane::testing
