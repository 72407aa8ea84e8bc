#include "core/design_checks.h"

#include <algorithm>

#include "core/dam_section.h"
#include "core/seepage.h"
#include "core/seepage_line_geometry.h"

namespace veltrane::core {
namespace {

// What the standard asks of one value for each grade, 1 to 5, and whether each figure could be
// confirmed from a public copy of the standard's current edition (otherwise it is shown as
// 参考值).
struct ByGrade {
    std::array<double, 5> required;
    std::array<bool, 5> confirmed;
};

constexpr std::array<bool, 5> kNoneConfirmed{false, false, false, false, false};
constexpr ByGrade kDrainAboveTailwater{{1.0, 1.0, 0.5, 0.5, 0.5}, kNoneConfirmed};
// The safety margin A of the crest above the still reservoir level, wave run-up and wind
// set-up not included. Under unusual operation it depends on the region.
constexpr ByGrade kFreeboardNormal{{1.5, 1.0, 0.7, 0.5, 0.5}, kNoneConfirmed};
constexpr ByGrade kFreeboardUnusualHills{{0.7, 0.5, 0.4, 0.3, 0.3}, kNoneConfirmed};
constexpr ByGrade kFreeboardUnusualPlains{{1.0, 0.7, 0.5, 0.3, 0.3}, kNoneConfirmed};

const ByGrade& freeboardTable(const CaseOptions& options) {
    if (operationOf(options) == Operation::Normal) return kFreeboardNormal;
    return options.region == Region::MountainsAndHills ? kFreeboardUnusualHills : kFreeboardUnusualPlains;
}

DesignCheckResult judged(DesignCheck check, bool passes, std::array<CheckNumber, 4> numbers) {
    return {check, passes ? Outcome::Passed : Outcome::Warning, numbers, {}, false};
}

DesignCheckResult notChecked(DesignCheck check, std::string_view because, std::array<CheckNumber, 4> numbers = {}) {
    return {check, Outcome::NotChecked, numbers, because, false};
}

// A value against what its grade asks. Without the grade, judged against the most any grade
// asks when it meets even that, against the least when it fails even that, and 未校核 between,
// where the grade decides. A comparison with a NaN fails.
DesignCheckResult againstGrade(DesignCheck check, std::string_view name, double value, const std::optional<int>& grade,
                               const ByGrade& table) {
    const auto [least, most] = std::minmax_element(table.required.begin(), table.required.end());
    const auto row = grade ? table.required.begin() + (*grade - 1) : value >= *most ? most : least;
    const double required = *row;
    if (!grade && value >= *least && !(value >= *most)) return notChecked(check, "未给出级别", {{{name, value}}});
    DesignCheckResult result = judged(check, value >= required, {{{name, value}, {"要求值", required}}});
    result.referenceValue = !table.confirmed[static_cast<std::size_t>(row - table.required.begin())];
    result.everyGrade = !grade;
    return result;
}

}  // namespace

const std::array<DesignCheckDescription, 5> kDesignCheckDescriptions{{
    {"排水体顶高出下游水位", "h − H2 ≥ 1.0 m（1、2 级坝），≥ 0.5 m（3～5 级坝），H2 取下游最高水位",
     "SL 274—2020 坝体排水·堆石棱体排水〔2001 版第5.7节〕", "排水体顶高出下游水位不足，棱体排水可能被淹没"},
    {"坝顶超高", "Hd − H1 ≥ A（安全加高，按级别、运用条件与地区）",
     "SL 274—2020 坝顶高程·安全加高表〔2001 版第5.3.1条 表5.3.1〕",
     "坝顶超高小于安全加高，计入波浪爬高与风壅水面高度后更为不足"},
    {"浸润线在下游坝坡以下", "坡面与浸润线的最小距离 ≥ 0（坝顶下游边缘至排水体顶之间）", "SL 274—2020 坝体排水（参考）",
     "浸润线在排水体以上逸出至下游坝坡"},
    {"浸润线低于冻结深度", "坡面与浸润线的最小距离 ≥ 冻深", "SL 274—2020 坝体排水（参考）",
     "浸润线距下游坡面小于冻结深度，坡面土体可能冻胀破坏"},
    {"渗流出口比降", "J = q ÷ (k·(H2 + a0)) ≤ [J] = (Gs − 1)·(1 − n) ÷ 安全系数",
     "GB 50286—2013《堤防工程设计规范》第3.2.2条（同一原则，参考）",
     "出口比降大于允许比降：出口须设满足反滤准则的反滤层保护"},
}};

DesignCheckResult drainAboveTailwater(const Form1Fields& f, const CaseOptions& options,
                                      std::optional<double> highestTailwater) {
    const double H2 = f.H2.toDouble(), h = f.h.toDouble();
    if (!highestTailwater || !(*highestTailwater > H2))
        return againstGrade(DesignCheck::DrainAboveTailwater, "h − H2", h - H2, options.grade, kDrainAboveTailwater);
    DesignCheckResult result = againstGrade(DesignCheck::DrainAboveTailwater, "h − H2max", h - *highestTailwater,
                                            options.grade, kDrainAboveTailwater);
    // The highest tailwater after what the check compares: the sheet says where it comes from.
    const std::size_t shown = result.outcome == Outcome::NotChecked ? 1 : 2;
    result.numbers[shown] = {"H2max", *highestTailwater};
    result.projectTailwater = true;
    return result;
}

std::array<DesignCheckResult, 5> designChecks(const Form1Fields& f, const CaseOptions& options,
                                              std::optional<double> numericalExitGradient,
                                              std::optional<double> highestTailwater) {
    const double H1 = f.H1.toDouble(), Hd = f.Hd.toDouble();

    const DesignCheckResult drain = drainAboveTailwater(f, options, highestTailwater);
    const DesignCheckResult freeboard =
        againstGrade(DesignCheck::Freeboard, "Hd − H1", Hd - H1, options.grade, freeboardTable(options));

    const SlopeCover cover = smallestCoverUnderDownstreamSlope(f);
    // x as the sheet's seepage line counts it, from the virtual point, so that y = y(x) there;
    // the cover itself is found along the section, from the upstream toe.
    const double lineX = cover.at.x - sectionXOfSeepageLine(f, 0.0);
    const std::array<CheckNumber, 4> coverNumbers{{{"最小距离", cover.cover}, {"x", lineX}, {"y", cover.at.y}}};
    const DesignCheckResult belowSlope = cover.error == GeometryError::None
                                             ? judged(DesignCheck::LineBelowSlope, cover.cover >= 0.0, coverNumbers)
                                             : notChecked(DesignCheck::LineBelowSlope, "断面不成立，无法计算");
    DesignCheckResult belowFrost = notChecked(DesignCheck::LineBelowFrostDepth, "未给出冻深");
    if (cover.error != GeometryError::None)
        belowFrost = notChecked(DesignCheck::LineBelowFrostDepth, "断面不成立，无法计算");
    else if (options.frostDepth)
        belowFrost = judged(DesignCheck::LineBelowFrostDepth, cover.cover >= *options.frostDepth,
                            {{{"最小距离", cover.cover}, {"冻深", *options.frostDepth}}});

    // The gradient judged, and the formula's beside it when that is a numerical solution's.
    const double formulaJ = exitGradient(f);
    const double J = numericalExitGradient.value_or(formulaJ);
    std::array<CheckNumber, 4> gradients{{{"J", J}}};
    if (numericalExitGradient) gradients = {{{"J_FEM", J}, {"J", formulaJ}}};
    const std::size_t given = numericalExitGradient ? 2 : 1;
    DesignCheckResult gradient = notChecked(DesignCheck::ExitGradient, "未给出 Gs、n", gradients);
    if (options.Gs && options.n) {
        const double critical = (*options.Gs - 1.0) * (1.0 - *options.n);
        const double allowable = critical / options.safetyFactor;
        gradients[given] = {"J_cr", critical};
        gradients[given + 1] = {"[J]", allowable};
        gradient = judged(DesignCheck::ExitGradient, J <= allowable, gradients);
    }
    gradient.numerical = numericalExitGradient.has_value();
    return {drain, freeboard, belowSlope, belowFrost, gradient};
}

}  // namespace veltrane::core
