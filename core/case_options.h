#pragma once
// What an engineer may say about a case beyond the ten numbers of the window: the dam's grade,
// its operating condition, the soil's particle density and porosity for the allowable exit
// gradient, the range of k, the frost depth and the foundation's elevation. The window has
// none of them; a table may have a column for each, found by its header like the ten. A value
// not given leaves its check 未校核 (or takes its default), never a silent pass.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::core {

enum class Operation {
    Normal,   // 正常运用
    Unusual,  // 非常运用
};

struct CaseOptions {
    std::optional<int> grade;  // 级别 1 … 5
    Operation operation = Operation::Normal;
    std::optional<double> Gs;                   // soil particle specific gravity
    std::optional<double> n;                    // porosity
    double safetyFactor = 2.0;                  // critical ÷ allowable exit gradient
    std::optional<double> kLow, kHigh;          // the range of k, 10^-8 m/s
    std::optional<double> frostDepth;           // m
    std::optional<double> foundationElevation;  // m, where the section's y = 0 lies
};

// One optional quantity: its header in a table, its name and unit as the sheet shows them,
// what it must be and what an empty cell means (as --help lists them), and how a cell's text
// is read into the options. `read` is given the cell without surrounding blanks and not empty
// (an empty cell means "not given" and is not read at all); it returns the empty string when
// the value was taken, else a Chinese reason naming the column: the symbol, " 列" and the
// requirement, such as "级别 列应为 1～5 的整数", or why the cell is no number.
struct OptionalInput {
    std::string_view symbol;       // the table's header: "级别", "Gs", "k下限"
    std::string_view name;         // "坝的级别"
    std::string_view unit;         // "m", "" for a ratio, "10^-8 m/s" for k
    std::string_view requirement;  // "应为 1～5 的整数"; "" when any number will do
    std::string_view whenEmpty;    // "正常", "不校核冻深": the default, or what is left undone
    std::string (*read)(CaseOptions& options, std::string_view text);
};

extern const std::array<OptionalInput, 9> kOptionalInputs;

// One input's text as a table's cell or the window's 计算书选项 gives it: blanks around it set
// aside, an empty one not given (and not read), any other read into the options. Returns what
// `read` returns.
std::string readOptionalInput(CaseOptions& options, const OptionalInput& input, std::string_view text);

// The reasons that involve two columns, checked once every cell is read: empty when the
// options fit together ("k下限 大于 k上限" does not).
std::string crossCheck(const CaseOptions& options);

}  // namespace veltrane::core
