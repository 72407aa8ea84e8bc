#pragma once
// What an engineer may say about a case beyond the ten numbers of the window: the dam's grade,
// the reservoir level the case stands for (工况) and its operating condition, the region, the
// soil's particle density and porosity for the allowable exit gradient, the range of k, the
// frost depth and the foundation's elevation. The window has
// none of them; a table may have a column for each, found by its header like the ten. A value
// not given leaves its check 未校核 (or takes its default), never a silent pass.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::core {

enum class Operation {
    Normal,   // 正常运用
    Unusual,  // 非常运用
};

// Where the dam stands: the freeboard under unusual operation asks more on the plains and the
// coast, where a flood spreads further.
enum class Region {
    MountainsAndHills,  // 山区、丘陵区
    PlainsAndCoast,     // 平原、滨海区
};

// The reservoir level a case stands for, as an appraisal runs them.
enum class LevelCase {
    NotGiven,
    NormalPool,     // 正常蓄水位
    DesignFlood,    // 设计洪水位
    CheckFlood,     // 校核洪水位
    RapidDrawdown,  // 库水位骤降: unsteady, which this steady method does not compute
    Other,          // any other name an engineer gives, shown as written
};

// The 工况 as written, kept in the case itself so that the case stays one block of bytes: up to
// kLongest bytes of UTF-8, cut before a character, and whether it was cut.
class LevelCaseName {
public:
    static constexpr std::size_t kLongest = 90;  // thirty Chinese characters
    void assign(std::string_view utf8);
    std::string_view text() const { return {bytes_.data(), size_}; }
    bool shortened() const { return shortened_; }

private:
    std::array<char, kLongest> bytes_{};
    std::size_t size_ = 0;
    bool shortened_ = false;
};

struct CaseOptions {
    std::optional<int> grade;  // 级别 1 … 5
    LevelCase levelCase = LevelCase::NotGiven;
    LevelCaseName levelCaseName;         // with levelCase given
    std::optional<Operation> operation;  // 运用 as given; operationOf gives the one that holds
    Region region = Region::MountainsAndHills;
    std::optional<double> Gs;                   // soil particle specific gravity
    std::optional<double> n;                    // porosity
    double safetyFactor = 2.0;                  // critical ÷ allowable exit gradient
    std::optional<double> kLow, kHigh;          // the range of k, 10^-8 m/s
    std::optional<double> frostDepth;           // m
    std::optional<double> foundationElevation;  // m, where the section's y = 0 lies
    std::optional<double> measuredDischarge;    // L/s, the whole dam's, read at the weir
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

extern const std::array<OptionalInput, 12> kOptionalInputs;

// The operating condition that holds: 运用 when given, else the one its 工况 implies (a check
// flood is unusual operation, any other level normal).
Operation operationOf(const CaseOptions& options);

// One input's text as a table's cell or the window's 计算书选项 gives it: blanks around it set
// aside, an empty one not given (and not read), any other read into the options. Returns what
// `read` returns.
std::string readOptionalInput(CaseOptions& options, const OptionalInput& input, std::string_view text);

// The reasons that involve two columns, checked once every cell is read: empty when the
// options fit together ("k下限 大于 k上限" does not).
std::string crossCheck(const CaseOptions& options);

}  // namespace veltrane::core
