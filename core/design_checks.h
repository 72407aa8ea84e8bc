#pragma once
// The checks a reviewer makes against the earth-rock dam design standard and the seepage
// stability of the exit, beside the plausibility checks of core/plausibility_checks.h. Each
// ends 通过, 警告 or 未校核: an optional input it needs that was not given leaves it 未校核
// ("未给出，未校核"), unless every choice that input could make gives the same answer: a drain
// 3 m above the tailwater passes for every grade, one under 0.5 m fails for every grade.

#include <array>
#include <optional>
#include <string_view>

#include "core/case_options.h"
#include "core/discharge.h"

namespace veltrane::core {

enum class DesignCheck {
    DrainAboveTailwater,  // h − H2 ≥ 1.0 m for grades 1–2, ≥ 0.5 m for grades 3–5, H2 the highest
    Freeboard,            // Hd − H1 ≥ A by grade, operating condition and region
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
    // Judged without the grade, which would not change the outcome: (各级别均满足/均不满足).
    bool everyGrade = false;
    // The drain's top judged against the highest tailwater of the project's cases (numbers[2]),
    // above this case's own.
    bool projectTailwater = false;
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
// highestTailwater: the highest H2 of the cases of the same dam, when the case is one of several;
// the drain's top is then judged against it where it lies above the case's own.
std::array<DesignCheckResult, 5> designChecks(const Form1Fields& f, const CaseOptions& options,
                                              std::optional<double> numericalExitGradient = std::nullopt,
                                              std::optional<double> highestTailwater = std::nullopt);

// The first of them alone, for a sheet that learns the project's highest tailwater only once
// every case is in.
DesignCheckResult drainAboveTailwater(const Form1Fields& f, const CaseOptions& options,
                                      std::optional<double> highestTailwater);

}  // namespace veltrane::core
