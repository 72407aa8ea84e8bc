#pragma once
// The ten quantities an engineer gives, in the order they are read: each one's symbol (as the
// window's labels and a table's header write it), its field, its name and its unit. The window,
// the batch program, the tests and the benchmarks all go through this one table.

#include <array>
#include <string_view>

#include "core/discharge.h"

namespace veltrane::core {

struct InputQuantity {
    std::string_view symbol;  // "H1": the window's symbol, and the header name in a table
    runtime::Variant Form1Fields::*field;
    std::string_view name;  // Chinese name, e.g. "上游水深"
    std::string_view unit;  // "m", "" for a ratio, "10^-8 m/s" for k
};

inline constexpr std::array<InputQuantity, 10> kInputQuantities{{
    {"H1", &Form1Fields::H1, "上游水深", "m"},
    {"H2", &Form1Fields::H2, "下游水深", "m"},
    {"Hd", &Form1Fields::Hd, "坝高", "m"},
    {"m1", &Form1Fields::m1, "上游坝坡", ""},
    {"m2", &Form1Fields::m2, "下游坝坡", ""},
    {"h", &Form1Fields::h, "堆石棱体排水高", "m"},
    {"m", &Form1Fields::m, "堆石棱体排水体上游坡度", ""},
    {"b", &Form1Fields::b, "坝顶宽度", "m"},
    {"k", &Form1Fields::k, "渗透系数", "10^-8 m/s"},
    {"L", &Form1Fields::L, "坝体总长", "m"},
}};

}  // namespace veltrane::core
