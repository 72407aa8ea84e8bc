#pragma once
// The checks a reviewer makes against the earth-rock dam design standard and the seepage
// stability of the exit, beside the plausibility checks of core/plausibility_checks.h. Each
// ends 通过, 警告 or 未校核: an optional input it needs that was not given leaves it 未校核
// ("未给出，未校核"), unless the value fails every choice that input could make (a drain
// under 0.5 m above the tailwater fails for every grade), which warns whatever it would be.

#include <array>
#include <optional>
#include <string_view>

#include "core/case_options.h"
#include "core/discharge.h"

namespace veltrane::core {

enum class DesignCheck {
    DrainAboveTailwater,  // h − H2 ≥ 1.0 m for grades 1–2, ≥ 0.5 m for grades 3–5
    Freeboard,            // Hd − H1 ≥ A by grade and operating condition
    LineBelowSlope,       // the line's smallest cover under the downstream slope ≥ 0
    LineBelowFrostDepth,  // that cover ≥ 冻深
    ExitGradient,         // J ≤ [J] = (Gs − 1)·(1 − n) ÷ 安全系数
};

enum class Outcome { Passed, Warning, NotChecked };

// A number a check compares or locates, named as the sheet writes it.
struct CheckNumber {
    std::string_view name;  // "h − H2", "A", "x"
    double value = 0.0;
};

struct DesignCheckResult {
    DesignCheck check;
    Outcome outcome = Outcome::NotChecked;
    std::array<CheckNumber, 4> numbers{};  // up to the first without a name
    std::string_view notCheckedBecause;    // with NotChecked: "未给出级别" and the like
    bool referenceValue = false;           // the required value could not be confirmed in the standard: 参考值
    // Judged on a numerical solution's value (numbers[0]) rather than the formula's, which
    // follows it (numbers[1]).
    bool numerical = false;
};

// What each check is, in the order of DesignCheck: its title, condition, the clause it rests
// on, and what a warning means.
struct DesignCheckDescription {
    std::string_view title;
    std::string_view condition;
    std::string_view clause;
    std::string_view warning;
};
extern const std::array<DesignCheckDescription, 5> kDesignCheckDescriptions;

// The exit gradient's condition when a numerical solution gives the gradient where the water
// leaves: the formula's J is an average over the end of its line, the numerical one the
// largest found at the exit itself.
inline constexpr std::string_view kNumericalExitGradientCondition =
    "J ≤ [J] = (Gs − 1)·(1 − n) ÷ 安全系数，J 取数值解出逸处的最大比降";

// In the order of DesignCheck, for fields a calculation completed. numericalExitGradient: the
// largest gradient where the water leaves, from a numerical solution of the same section when
// one was made; the exit gradient is then judged on it, the formula's J shown beside it.
std::array<DesignCheckResult, 5> designChecks(const Form1Fields& f, const CaseOptions& options,
                                              std::optional<double> numericalExitGradient = std::nullopt);

}  // namespace veltrane::core
