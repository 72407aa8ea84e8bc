// The checks against the design standard: each warns exactly on its condition and passes (or
// stays 未校核 without the input it needs) just inside it, with the numbers it shows on the
// right side of its requirement at that edge; without the grade, each passes exactly where it
// would pass for every grade.
#include "core/design_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "core/seepage.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::core {
namespace {

using testing::calculated;
using testing::DamInputs;

struct Case {
    DamInputs in;
    CaseOptions options;
    std::optional<double> numericalExitGradient = std::nullopt;  // none: the formula's J alone
    std::optional<double> highestTailwater = std::nullopt;       // none: a case on its own
};

DesignCheckResult resultOf(const Case& c, DesignCheck check) {
    return designChecks(calculated(c.in), c.options, c.numericalExitGradient,
                        c.highestTailwater)[static_cast<std::size_t>(check)];
}

// A soil whose allowable gradient is 0.495 (安全系数 2.0 by default), below the worked
// example's J = 0.576 by the formula.
CaseOptions soil(double Gs = 2.65, double n = 0.4) {
    CaseOptions options;
    options.Gs = Gs;
    options.n = n;
    return options;
}

CaseOptions grade(std::optional<int> g, Operation operation = Operation::Normal,
                  Region region = Region::MountainsAndHills) {
    CaseOptions options;
    options.grade = g;
    options.operation = operation;
    options.region = region;
    return options;
}

// The operating condition left to the 工况.
CaseOptions atLevel(int g, LevelCase level) {
    CaseOptions options;
    options.grade = g;
    options.levelCase = level;
    return options;
}

struct Edge {
    const char* name;
    DesignCheck check;
    std::function<Case(double)> caseAt;  // the case with the one varied value
    double warns, holds;                 // a value on either side of the edge
    Outcome inside;                      // just inside the edge: 通过, or 未校核 without an input
    double required;                     // what the check shows as required at the edge, when it shows it
    double edge;                         // the first value inside, where it is known exactly
    Outcome outside = Outcome::Warning;  // just outside: 未校核 where the grade would decide
};

constexpr double kNotShown = NAN;

// Bisection over the doubles between a value outside and one inside, down to two neighbours.
std::pair<double, double> neighboursAcrossTheEdge(const Edge& e) {
    double warns = e.warns, holds = e.holds;
    while (true) {
        const double middle = warns + (holds - warns) / 2;
        if (middle == warns || middle == holds) return {warns, holds};
        (resultOf(e.caseAt(middle), e.check).outcome == e.outside ? warns : holds) = middle;
    }
}

class DesignCheckEdge : public ::testing::TestWithParam<Edge> {};

TEST_P(DesignCheckEdge, WarnsExactlyOutsideItsCondition) {
    const Edge& e = GetParam();
    const auto [warns, holds] = neighboursAcrossTheEdge(e);
    EXPECT_EQ(std::nextafter(warns, holds), holds);
    if (!std::isnan(e.edge)) {
        EXPECT_EQ(holds, e.edge);
    }

    const DesignCheckResult outside = resultOf(e.caseAt(warns), e.check);
    const DesignCheckResult inside = resultOf(e.caseAt(holds), e.check);
    EXPECT_EQ(outside.outcome, e.outside);
    EXPECT_EQ(inside.outcome, e.inside);
    if (!std::isnan(e.required)) {
        // The value shown is below what is required just outside, and not below it just inside.
        EXPECT_EQ(outside.numbers[1].value, e.required);
        EXPECT_LT(outside.numbers[0].value, e.required);
        EXPECT_GE(inside.numbers[0].value, e.required);
    }
}

Case drainTopAt(double h, CaseOptions options) { return {{.h = h}, options}; }
// The worked example's drain (h = 8, its own H2 = 5) under a higher tailwater of the project.
Case projectTailwaterAt(double H2, CaseOptions options) { return {{}, options, std::nullopt, H2}; }
Case crestAt(double Hd, CaseOptions options) { return {{.Hd = Hd}, options}; }

INSTANTIATE_TEST_SUITE_P(
    Edges, DesignCheckEdge,
    ::testing::Values(
        // h − H2 with H2 = 5: 1.0 m for grades 1–2, 0.5 m for grades 3–5; without the grade
        // only what fails every grade warns.
        Edge{"DrainGrade1", DesignCheck::DrainAboveTailwater, [](double h) { return drainTopAt(h, grade(1)); }, 5.5, 8,
             Outcome::Passed, 1.0, 6},
        Edge{"DrainGrade2", DesignCheck::DrainAboveTailwater, [](double h) { return drainTopAt(h, grade(2)); }, 5.5, 8,
             Outcome::Passed, 1.0, 6},
        Edge{"DrainGrade3", DesignCheck::DrainAboveTailwater, [](double h) { return drainTopAt(h, grade(3)); }, 5.2, 8,
             Outcome::Passed, 0.5, 5.5},
        Edge{"DrainGrade5", DesignCheck::DrainAboveTailwater, [](double h) { return drainTopAt(h, grade(5)); }, 5.2, 8,
             Outcome::Passed, 0.5, 5.5},
        Edge{"DrainNoGrade", DesignCheck::DrainAboveTailwater, [](double h) { return drainTopAt(h, {}); }, 5.2, 8,
             Outcome::NotChecked, kNotShown, 5.5},
        Edge{"DrainNoGradeMeetsEveryGrade", DesignCheck::DrainAboveTailwater,
             [](double h) { return drainTopAt(h, {}); }, 5.7, 8, Outcome::Passed, kNotShown, 6, Outcome::NotChecked},
        // Against the highest tailwater of the project's cases where it is above the case's own.
        Edge{"DrainGrade3UnderProjectTailwater", DesignCheck::DrainAboveTailwater,
             [](double H2) { return projectTailwaterAt(H2, grade(3)); }, 7.9, 5.5, Outcome::Passed, 0.5, 7.5},
        Edge{"DrainGrade1UnderProjectTailwater", DesignCheck::DrainAboveTailwater,
             [](double H2) { return projectTailwaterAt(H2, grade(1)); }, 7.9, 5.5, Outcome::Passed, 1.0, 7},
        // Hd − H1 with H1 = 30 against A by grade and operating condition.
        Edge{"FreeboardGrade1Normal", DesignCheck::Freeboard, [](double Hd) { return crestAt(Hd, grade(1)); }, 31, 33,
             Outcome::Passed, 1.5, 31.5},
        Edge{"FreeboardGrade2Normal", DesignCheck::Freeboard, [](double Hd) { return crestAt(Hd, grade(2)); }, 30.5, 33,
             Outcome::Passed, 1.0, 31},
        Edge{"FreeboardGrade3Normal", DesignCheck::Freeboard, [](double Hd) { return crestAt(Hd, grade(3)); }, 30.5, 33,
             Outcome::Passed, 0.7, kNotShown},
        Edge{"FreeboardGrade4Normal", DesignCheck::Freeboard, [](double Hd) { return crestAt(Hd, grade(4)); }, 30.2, 33,
             Outcome::Passed, 0.5, 30.5},
        Edge{"FreeboardGrade5Normal", DesignCheck::Freeboard, [](double Hd) { return crestAt(Hd, grade(5)); }, 30.2, 33,
             Outcome::Passed, 0.5, 30.5},
        Edge{"FreeboardGrade1Unusual", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(1, Operation::Unusual)); }, 30.5, 33, Outcome::Passed, 0.7,
             kNotShown},
        Edge{"FreeboardGrade2Unusual", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(2, Operation::Unusual)); }, 30.2, 33, Outcome::Passed, 0.5, 30.5},
        Edge{"FreeboardGrade3Unusual", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(3, Operation::Unusual)); }, 30.2, 33, Outcome::Passed, 0.4,
             kNotShown},
        Edge{"FreeboardGrade4Unusual", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(4, Operation::Unusual)); }, 30.1, 33, Outcome::Passed, 0.3,
             kNotShown},
        // The plains and the coast ask more under unusual operation.
        Edge{"FreeboardGrade1UnusualPlains", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(1, Operation::Unusual, Region::PlainsAndCoast)); }, 30.5, 33,
             Outcome::Passed, 1.0, 31},
        Edge{"FreeboardGrade2UnusualPlains", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(2, Operation::Unusual, Region::PlainsAndCoast)); }, 30.5, 33,
             Outcome::Passed, 0.7, kNotShown},
        Edge{"FreeboardGrade3UnusualPlains", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(3, Operation::Unusual, Region::PlainsAndCoast)); }, 30.2, 33,
             Outcome::Passed, 0.5, 30.5},
        Edge{"FreeboardGrade5UnusualPlains", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(5, Operation::Unusual, Region::PlainsAndCoast)); }, 30.1, 33,
             Outcome::Passed, 0.3, kNotShown},
        // The region means nothing in normal operation.
        Edge{"FreeboardGrade1NormalPlains", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(1, Operation::Normal, Region::PlainsAndCoast)); }, 31, 33,
             Outcome::Passed, 1.5, 31.5},
        // 运用 follows the 工况 when it is not given: a check flood is unusual operation, a design
        // flood normal.
        Edge{"FreeboardGrade1CheckFlood", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, atLevel(1, LevelCase::CheckFlood)); }, 30.5, 33, Outcome::Passed, 0.7,
             kNotShown},
        Edge{"FreeboardGrade1DesignFlood", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, atLevel(1, LevelCase::DesignFlood)); }, 31, 33, Outcome::Passed, 1.5,
             31.5},
        // 运用 given is what holds, whatever the 工况.
        Edge{"FreeboardGrade1CheckFloodInNormalOperation", DesignCheck::Freeboard,
             [](double Hd) {
                 CaseOptions options = atLevel(1, LevelCase::CheckFlood);
                 options.operation = Operation::Normal;
                 return crestAt(Hd, options);
             },
             31, 33, Outcome::Passed, 1.5, 31.5},
        Edge{"FreeboardNoGradeNormal", DesignCheck::Freeboard, [](double Hd) { return crestAt(Hd, {}); }, 30.2, 33,
             Outcome::NotChecked, kNotShown, 30.5},
        Edge{"FreeboardNoGradeNormalMeetsEveryGrade", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, {}); }, 31.2, 33, Outcome::Passed, kNotShown, 31.5, Outcome::NotChecked},
        Edge{"FreeboardNoGradeUnusualPlainsMeetsEveryGrade", DesignCheck::Freeboard,
             [](double Hd) { return crestAt(Hd, grade(std::nullopt, Operation::Unusual, Region::PlainsAndCoast)); },
             30.5, 33, Outcome::Passed, kNotShown, 31, Outcome::NotChecked},
        Edge{"FreeboardNoGradeUnusual", DesignCheck::Freeboard,
             [](double Hd) {
                 CaseOptions options;
                 options.operation = Operation::Unusual;
                 return crestAt(Hd, options);
             },
             30.1, 33, Outcome::NotChecked, kNotShown, kNotShown},
        // A lower drain lets the line reach the slope above it.
        Edge{"LineBelowSlope", DesignCheck::LineBelowSlope, [](double h) { return drainTopAt(h, {}); }, 6, 8,
             Outcome::Passed, kNotShown, kNotShown},
        // The worked example's smallest cover is 0.479… m: a frost depth up to it passes.
        Edge{"LineBelowFrostDepth", DesignCheck::LineBelowFrostDepth,
             [](double depth) {
                 CaseOptions options;
                 options.frostDepth = depth;
                 return Case{{}, options};
             },
             1, 0, Outcome::Passed, kNotShown, 0.47938190927324698},
        // J = 0.576… against (Gs − 1)·(1 − n) ÷ 安全系数.
        Edge{"ExitGradientBySoil", DesignCheck::ExitGradient,
             [](double Gs) {
                 CaseOptions options;
                 options.Gs = Gs;
                 options.n = 0.5;
                 options.safetyFactor = 1.0;
                 return Case{{}, options};
             },
             2, 3, Outcome::Passed, kNotShown, kNotShown},
        Edge{"ExitGradientByPorosity", DesignCheck::ExitGradient,
             [](double n) {
                 CaseOptions options;
                 options.Gs = 2.7;
                 options.n = n;
                 return Case{{}, options};
             },
             0.5, 0.1, Outcome::Passed, kNotShown, kNotShown},
        // A numerical solution's exit gradient, when there is one, is what the check judges:
        // it passes exactly up to [J] = 0.495, below the formula's 0.576, which would warn.
        Edge{"ExitGradientByNumericalSolution", DesignCheck::ExitGradient,
             [](double J) {
                 return Case{{}, soil(), J};
             },
             0.6, 0.3, Outcome::Passed, kNotShown, (2.65 - 1.0) * (1.0 - 0.4) / 2.0},
        // And a soil the formula's J fails (Gs = 2: [J] = 0.5) passes under a numerical
        // gradient of 0.3, down to Gs = 1.6.
        Edge{"ExitGradientBySoilUnderNumericalSolution", DesignCheck::ExitGradient,
             [](double Gs) {
                 CaseOptions options = soil(Gs, 0.5);
                 options.safetyFactor = 1.0;
                 return Case{{}, options, 0.3};
             },
             1.2, 2, Outcome::Passed, kNotShown, kNotShown}),
    [](const ::testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

// The numbers the cover and gradient checks compare, on either side of their edges.
TEST(DesignChecks, CoverAndGradientNumbersFlipWithTheOutcome) {
    const DesignCheckResult crossing = resultOf({{.h = 6}, {}}, DesignCheck::LineBelowSlope);
    EXPECT_EQ(crossing.outcome, Outcome::Warning);
    EXPECT_LT(crossing.numbers[0].value, 0.0);

    // The sheet's x is the seepage line's, from its virtual point: the point the cover check
    // names lies on y(x), in the worked example (x = 150.85 − 77.14 m) and where the line crosses.
    for (const DamInputs& in : {DamInputs{}, DamInputs{.h = 6}}) {
        const DesignCheckResult cover = resultOf({in, {}}, DesignCheck::LineBelowSlope);
        const double x = cover.numbers[1].value, y = cover.numbers[2].value;
        EXPECT_NEAR(y, seepageLineHeight(calculated(in), x), 1e-9) << "x = " << x;
    }
    EXPECT_NEAR(resultOf({{}, {}}, DesignCheck::LineBelowSlope).numbers[1].value, 73.711, 1e-3);

    CaseOptions soil;
    soil.Gs = 2.65;
    soil.n = 0.4;
    const DesignCheckResult gradient = resultOf({{}, soil}, DesignCheck::ExitGradient);
    EXPECT_EQ(gradient.numbers[0].value, 0.57618921031413095);               // J
    EXPECT_EQ(gradient.numbers[1].value, (2.65 - 1.0) * (1.0 - 0.4));        // J_cr
    EXPECT_EQ(gradient.numbers[2].value, (2.65 - 1.0) * (1.0 - 0.4) / 2.0);  // [J], 安全系数 2.0 by default
    EXPECT_EQ(gradient.outcome, Outcome::Warning);                           // 0.576 > 0.495: filter needed
}

// With a numerical solution's exit gradient the check shows it first and the formula's after
// it, judged or not; without one, the formula's alone, as always.
TEST(DesignChecks, ExitGradientShowsWhichJItJudges) {
    const double formulaJ = 0.57618921031413095;
    const double allowable = (2.65 - 1.0) * (1.0 - 0.4) / 2.0;
    const struct {
        const char* what;
        Case c;
        Outcome outcome;
        std::array<CheckNumber, 4> numbers;
    } cases[] = {
        {"formula, no soil", {{}, {}, {}}, Outcome::NotChecked, {{{"J", formulaJ}}}},
        {"formula, soil", {{}, soil(), {}}, Outcome::Warning, {{{"J", formulaJ}, {"J_cr", 0.99}, {"[J]", allowable}}}},
        {"numerical, no soil", {{}, {}, 0.25}, Outcome::NotChecked, {{{"J_FEM", 0.25}, {"J", formulaJ}}}},
        {"numerical, soil",
         {{}, soil(), 0.25},
         Outcome::Passed,
         {{{"J_FEM", 0.25}, {"J", formulaJ}, {"J_cr", 0.99}, {"[J]", allowable}}}},
    };
    for (const auto& c : cases) {
        const DesignCheckResult result = resultOf(c.c, DesignCheck::ExitGradient);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.numerical, c.c.numericalExitGradient.has_value()) << c.what;
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            EXPECT_EQ(result.numbers[i].name, c.numbers[i].name) << c.what << " " << i;
            EXPECT_NEAR(result.numbers[i].value, c.numbers[i].value, 1e-15) << c.what << " " << i;
        }
    }
    // The other checks do not look at it.
    const auto plain = designChecks(calculated({}), soil()), numerical = designChecks(calculated({}), soil(), 0.25);
    for (std::size_t i = 0; i + 1 < plain.size(); ++i) {
        EXPECT_EQ(plain[i].outcome, numerical[i].outcome) << i;
        EXPECT_EQ(plain[i].numbers[0].value, numerical[i].numbers[0].value) << i;
    }
}

// The worked example with no optional input warns nowhere: its drain (3 m above the tailwater)
// and its crest (3 m above the reservoir) meet what any grade asks, and say so; what needs the
// frost depth or the soil stays 未校核 and says which input is missing.
TEST(DesignChecks, WorkedExampleWithoutOptionsWarnsNowhere) {
    const auto results = designChecks(calculated({}), {});
    const struct {
        Outcome outcome;
        std::string_view because;
        bool everyGrade;
        double required;  // the most any grade asks, where it is shown
    } expected[] = {{Outcome::Passed, "", true, 1.0},
                    {Outcome::Passed, "", true, 1.5},
                    {Outcome::Passed, "", false, kNotShown},
                    {Outcome::NotChecked, "未给出冻深", false, kNotShown},
                    {Outcome::NotChecked, "未给出 Gs、n", false, kNotShown}};
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].check, static_cast<DesignCheck>(i));
        EXPECT_EQ(results[i].outcome, expected[i].outcome) << i;
        EXPECT_EQ(results[i].notCheckedBecause, expected[i].because) << i;
        EXPECT_EQ(results[i].everyGrade, expected[i].everyGrade) << i;
        if (!std::isnan(expected[i].required)) {
            EXPECT_EQ(results[i].numbers[1].value, expected[i].required) << i;
        }
    }
}

// Without the grade a drain that fails the least any grade asks warns for every grade, against
// that least; with the grade given the outcome is the grade's own, never "every grade".
TEST(DesignChecks, EveryGradeOnlyWithoutTheGrade) {
    const DesignCheckResult low = resultOf(drainTopAt(5.3, {}), DesignCheck::DrainAboveTailwater);
    EXPECT_EQ(low.outcome, Outcome::Warning);
    EXPECT_TRUE(low.everyGrade);
    EXPECT_EQ(low.numbers[1].value, 0.5);
    const DesignCheckResult graded = resultOf(drainTopAt(5.3, grade(4)), DesignCheck::DrainAboveTailwater);
    EXPECT_EQ(graded.outcome, Outcome::Warning);
    EXPECT_FALSE(graded.everyGrade);
}

// The project's highest tailwater is named beside what the check compares, and only where it
// lies above the case's own: at or below it the case's own H2 is judged, as for a case alone.
TEST(DesignChecks, ProjectTailwaterShownWhereItGoverns) {
    const struct {
        std::optional<double> highest;
        bool projectTailwater;
        std::string_view compared;
        double value;
    } cases[] = {{std::nullopt, false, "h − H2", 3.0},
                 {5.0, false, "h − H2", 3.0},
                 {4.0, false, "h − H2", 3.0},
                 {7.2, true, "h − H2max", 8.0 - 7.2}};
    for (const auto& c : cases) {
        const DesignCheckResult result =
            resultOf(Case{{}, grade(3), std::nullopt, c.highest}, DesignCheck::DrainAboveTailwater);
        EXPECT_EQ(result.projectTailwater, c.projectTailwater) << c.value;
        EXPECT_EQ(result.numbers[0].name, c.compared) << c.value;
        EXPECT_EQ(result.numbers[0].value, c.value);
        if (c.projectTailwater) {
            EXPECT_EQ(result.numbers[2].name, "H2max");
            EXPECT_EQ(result.numbers[2].value, *c.highest);
        }
    }
}

// A grade 3 dam in normal operation with a 0.3 m frost depth passes every check but the
// exit gradient of a fine soil, which asks for a filter.
TEST(DesignChecks, WorkedExampleAsAGrade3Dam) {
    CaseOptions options = grade(3);
    options.frostDepth = 0.3;
    options.Gs = 2.7;
    options.n = 0.35;
    const auto results = designChecks(calculated({}), options);
    for (const DesignCheckResult& result : results)
        EXPECT_EQ(result.outcome, result.check == DesignCheck::ExitGradient ? Outcome::Warning : Outcome::Passed)
            << static_cast<int>(result.check);
}

}  // namespace
}  // namespace veltrane::core
