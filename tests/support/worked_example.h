#pragma once
// The worked example as an engineer types it: H1, H2, Hd, m1, m2, h, m, b, k into Text1..Text9
// and the dam's length L into Text11. The window then shows 100631.7736 in Text10 and gives
// back the same nine texts.

#include <array>

namespace veltrane::testing {

struct TypedInput {
    const char* box;
    const char* text;  // ASCII
};

inline constexpr std::array<TypedInput, 10> kWorkedExample{{
    {"Text1", "30"}, {"Text2", "5"}, {"Text3", "33"}, {"Text4", "3"}, {"Text5", "2.5"},
    {"Text6", "8"}, {"Text7", "1.5"}, {"Text8", "2"}, {"Text9", "100"}, {"Text11", "200"},
}};
inline constexpr char kWorkedExampleDischarge[] = "100631.7736";

}  // namespace veltrane::testing
