#pragma once
// What a completed calculation gives besides the inputs, in the order the calculation sheet
// lists it: each one's symbol, Chinese name, unit, the formula as the sheet prints it and how
// to get its value. The batch's added columns, its --help and the sheet's calculation rows
// all go through this one table: adding an output is one row here, plus its step in the
// calculation (core/discharge_steps.h for a field of the window, core/seepage.h for what
// follows from the fields).

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>

#include "core/discharge.h"
#include "core/seepage.h"
#include "runtime/currency.h"

namespace veltrane::core {

// A Double, or Q as the window keeps it: a currency value, shown to at most four decimals.
using DerivedValue = std::variant<double, runtime::Currency>;

struct DerivedQuantity {
    std::string_view symbol;                    // "Lb"; a column of the batch's result has it as its name
    std::string_view name;                      // Chinese name, e.g. "渗径水平长度"
    std::string_view formula;                   // as the sheet prints it: "Lb + dL"
    std::string_view unit;                      // "m", "10^-8 m^3/s"
    DerivedValue (*value)(const Form1Fields&);  // from fields CalculateDischarge completed
    bool tableColumn;                           // whether veltrane-batch adds it as a column
    std::string_view note;                      // what --help says besides the name, if anything
};

inline constexpr std::array<DerivedQuantity, 9> kDerivedQuantities{{
    {"Lb", "渗径水平长度", "((m1·(Hd − H1) + b) + m2·(Hd − h)) − m·(h − H2)", "m",
     [](const Form1Fields& f) -> DerivedValue { return f.Lb.toDouble(); }, true, ""},
    {"dL", "上游楔形体等效长度", "m1·H1 ÷ (1 + 2·m1)", "m",
     [](const Form1Fields& f) -> DerivedValue { return f.dL.toDouble(); }, true, ""},
    {"Le", "等效渗径长度", "Lb + dL", "m", [](const Form1Fields& f) -> DerivedValue { return f.Le.toDouble(); }, true,
     ""},
    {"a0", "x = Le 处浸润线高出下游水位", "√(Le² + (H1 − H2)²) − Le", "m",
     [](const Form1Fields& f) -> DerivedValue { return f.a0.toDouble(); }, true, ""},
    {"", "x = Le 处浸润线高度", "H2 + a0", "m", [](const Form1Fields& f) -> DerivedValue { return heightAtLe(f); },
     false, ""},
    {"q", "单宽渗流量", "k·(H1² − (H2 + a0)²) ÷ (2·Le)", "10^-8 m^2/s",
     [](const Form1Fields& f) -> DerivedValue { return dischargePerMetre(f); }, false, ""},
    {"Q", "渗流量", "(L·k)·(H1² − (H2 + a0)²) ÷ (2·Le)，取四位小数", "10^-8 m^3/s",
     [](const Form1Fields& f) -> DerivedValue { return f.Q; }, true,
     "整座坝的渗流量，已乘坝体总长 L，不是每米坝长的渗流量"},
    {"Q", "渗流量", "Q × 10^-8", "m^3/s",
     [](const Form1Fields& f) -> DerivedValue { return dischargeCubicMetresPerSecond(f.Q); }, false, ""},
    {"Q", "渗流量（每日）", "Q × 10^-8 × 86400", "m^3/d",
     [](const Form1Fields& f) -> DerivedValue { return dischargeCubicMetresPerDay(f.Q); }, false, ""},
}};

inline constexpr std::size_t kDerivedCount = kDerivedQuantities.size();
using DerivedValues = std::array<DerivedValue, kDerivedCount>;

// Every derived value of fields CalculateDischarge completed, in table order.
DerivedValues derivedValues(const Form1Fields& f);

}  // namespace veltrane::core
