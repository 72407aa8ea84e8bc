#pragma once
// The calculation sheet (计算书): one self-contained HTML5 document, UTF-8, its styles inline
// and each drawing an inline SVG, nothing fetched from anywhere. With more than one case, a
// summary of them comes first; then one case per A4 page, headed by the case's label and a
// title block to sign, its sections in reading order: the basis of the method, the inputs,
// the calculation, the checks, the seepage line, the section to scale, and every computed
// value to its last digit. A case that failed gets its inputs and its error instead. A case
// checked by finite elements gets a second page: the numerical solution beside the formula,
// its flow net drawn over the section (the appendix follows it there). Pages are numbered
// through the cases' pages, the summary not counted.
//
// The date of the calculation comes from whoever writes the sheet (the window and the batch
// give today's local date), so that the same cases on the same date give the same bytes.
//
// Cases come one at a time, already computed, and are kept as compact records (about one and
// a half kilobytes a case, the checks and the seepage line included; some 2.7 more with the
// finite-element check and its flow net) until the last one is in;
// only then is the document written, page by page, into whatever takes it. So the head of the
// document can say what only all cases together tell (how many pages there are, which case
// governs), and memory stays small however many pages follow.

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/back_calculation.h"
#include "core/computed_case.h"
#include "core/quantities.h"
#include "fem/fem_check.h"

namespace veltrane::sheet {

// A label, or a text typed into a failed case, longer than this many characters is no
// name an engineer typed: the page shows its start and says that it was shortened.
inline constexpr std::size_t kLongestShownText = 200;

// At most limit characters of UTF-8 text, cut before a character, and whether any were cut.
struct ShownText {
    std::string_view text;
    bool shortened = false;
};
ShownText shownText(std::string_view utf8, std::size_t limit = kLongestShownText);

using TypedTexts = std::array<std::string_view, core::kInputQuantities.size()>;

// Cases as records, for CalculationSheet::addRecords: made on any thread, in any string.
// label: UTF-8; empty is shown as "工况 n", n counting cases from 1. project: the 工程 the case
// belongs to, UTF-8, empty when not given. fem: the case's finite-element check, when it was
// asked for (fem::checkWithFem); its page then follows the case's first.
// readings: the case's piezometers, set against the computed line on a page of their own.
void recordComputedCase(std::string& records, std::string_view label, const core::ComputedCase& computed,
                        std::string_view project = {}, const fem::FemCheck* fem = nullptr,
                        std::span<const core::PiezometerReading> readings = {});
// typed: the case's ten fields as they stood, in core::kInputQuantities order; error worded
// as in the table's error column.
void recordFailedCase(std::string& records, std::string_view label, const TypedTexts& typed, std::string_view error,
                      std::string_view project = {});

class CalculationSheet {
public:
    // calculationDate: as the title blocks show it, "2026-12-13".
    CalculationSheet(std::string_view programVersion, std::string_view calculationDate)
        : programVersion_(programVersion), calculationDate_(calculationDate) {}

    void computedCase(std::string_view label, const core::ComputedCase& computed, std::string_view project = {},
                      const fem::FemCheck* fem = nullptr) {
        recordComputedCase(records_, label, computed, project, fem);
        ++caseCount_;
    }
    void failedCase(std::string_view label, const TypedTexts& typed, std::string_view error,
                    std::string_view project = {}) {
        recordFailedCase(records_, label, typed, error, project);
        ++caseCount_;
    }
    // Whole records, as recordComputedCase and recordFailedCase made them, in case order.
    // Returns how many cases they hold.
    std::size_t addRecords(std::string_view records);

    std::size_t caseCount() const { return caseCount_; }

    // The whole document, in pieces of a few pages each, into out.
    void write(const std::function<void(std::string_view)>& out) const;

private:
    std::string programVersion_;
    std::string calculationDate_;
    std::string records_;
    std::size_t caseCount_ = 0;
};

// The whole sheet of one computed case, as the window saves it: its page and the page of its
// finite-element check. label and project as for recordComputedCase ("工况 1" when no label).
std::string sheetOfOneCase(const core::ComputedCase& computed, std::string_view programVersion,
                           std::string_view calculationDate, std::string_view label = {},
                           std::string_view project = {});

}  // namespace veltrane::sheet
