#pragma once
// The sections of a computed case's page, in reading order, and the pieces they share. The
// page writes each section's numbered heading and then the section's body; adding a section
// is one row of the page's list (calculation_sheet.cpp) and a function here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/computed_case.h"
#include "sheet/case_record.h"

namespace veltrane::sheet {

// 计算依据: the method, what it assumes and where it stops, as the page's lead paragraph.
void basisSection(std::string& out, const CaseRecord& record);
// 基本资料: the ten inputs and the optional ones, each level also as an elevation when the
// foundation's elevation is given. For a failed case, the fields as they were typed.
void inputsSection(std::string& out, const CaseRecord& record);
// 计算过程: every derived value, rounded as an engineer writes it, with its formula; where the
// line meets the drain's face; the gradients; q and Q over the range of k.
void calculationSection(std::string& out, const CaseRecord& record);
// 校核: the design checks with their clauses, then the plausibility checks.
void checksSection(std::string& out, const CaseRecord& record);
// 浸润线: the stations of the computed line and where it meets the drain's face.
void seepageLineSection(std::string& out, const CaseRecord& record);
// 断面图: the section to scale, or why it cannot be drawn.
void drawingSection(std::string& out, const CaseRecord& record);
// 数值校核（有限元）: the finite-element solution beside the formula, its flow net drawn over
// the section; or why the check could not be made.
void femSection(std::string& out, const CaseRecord& record);
// 实测对比: the measured discharge and the piezometers' readings against the computed line,
// k back-calculated, the readings marked on the section.
void observedSection(std::string& out, const CaseRecord& record);
// 计算结论: Q by the formula and by the numerical check, the larger named for the leakage
// estimate, the checks that warn with what they ask for, those that pass, and what was not
// checked for want of data: plain sentences, nothing the numbers do not say.
void conclusionSection(std::string& out, const CaseRecord& record);
// 附：全精度数值: every computed value in the shortest text that reads back as the same Double.
void fullPrecisionSection(std::string& out, const CaseRecord& record);

// Where the finite-element free surface and the formula's line disagree on whether the water
// reaches the downstream slope above the drain: whether the numerical one does. Nothing where
// they agree or the check was not done.
std::optional<bool> numericalLineReachesSlope(const CaseRecord& record);

// The discharge a leakage estimate takes: the formula's Q, or the finite-element Q_FEM where the
// check was done and gives more.
struct LeakageEstimate {
    double cubicMetresPerSecond;
    bool numerical;  // Q_FEM
};
LeakageEstimate leakageEstimate(const CaseRecord& record);

// The formula's deviation from the finite-element solution, in %, to the decimals the
// solution's estimated error supports.
void appendDeviation(std::string& out, const fem::FemCheck& fem);

// What a case of a drawdown is told: this method computes none.
inline constexpr std::string_view kDrawdownNote =
    "本工况为库水位骤降：骤降时坝体内为非稳定渗流，本法按稳定渗流计算，不能计算该工况；"
    "以下数值只是按所填水位的稳定渗流结果，不代表骤降过程。";

// A design check's number's name as the page sets it: "J_cr" and "J_FEM" with their indices
// lowered, any other as a formula.
void appendCheckNumberName(std::string& out, std::string_view name);

// What a failed plausibility check means, and its title, as the page says them.
std::string_view plausibilityWarning(core::Check check);
std::string_view plausibilityTitle(core::Check check);

// The warnings a computed case's checks give (未校核 is none).
std::size_t warningCount(const core::CaseReview& review);

// The plausibility check of the tailwater under the drain's top is shown as the design check
// of the drain's height above the tailwater, which asks more: the page shows it once.
constexpr bool shownAsDesignCheck(core::Check check) { return check == core::Check::TailwaterBelowDrainTop; }

// A text the page shows, and a mark where it was shortened; the note that says so.
void appendShown(std::string& out, const ShownText& shown);
void appendShortenedNote(std::string& out);

// <td class="...">, open.
void cell(std::string& out, std::string_view cssClass);
// A table cell of a Double in its shortest form.
void numberCell(std::string& out, double value);

}  // namespace veltrane::sheet
