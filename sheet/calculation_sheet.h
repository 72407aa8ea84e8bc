#pragma once
// The calculation sheet (计算书): one self-contained HTML5 document, UTF-8, its styles inline
// and each section an inline SVG, nothing fetched from anywhere. One case per A4 page, headed
// by the case's label: what was typed, every intermediate value with its formula, the
// plausibility checks, the seepage line and the section to scale. A case that failed gets
// its inputs and its error instead.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/discharge.h"

namespace veltrane::sheet {

class CalculationSheet {
public:
    // Appends to out, which must outlive the sheet. caseCount: the pages that will follow.
    CalculationSheet(std::string& out, std::size_t caseCount, std::string_view programVersion);

    // A case whose calculation completed: fields as CalculateDischarge left them. An empty
    // label is shown as "工况 n", n counting cases from 1.
    void computedCase(std::string_view label, const core::Form1Fields& fields);

    // A case that has no Q: its ten fields as they stood in the table, in the window's
    // reading order, and the error, worded as in the table's error column.
    void failedCase(std::string_view label, const std::array<std::string_view, 10>& typed, std::string_view error);

    // Closes the document.
    void finish();

private:
    void openPage(std::string_view label, bool computed);
    void closePage();

    std::string& out_;
    std::size_t caseCount_;
    std::string programVersion_;
    std::size_t casesWritten_ = 0;
};

// The whole sheet of one computed case, as the window saves it: a single page headed "工况 1".
std::string sheetOfOneCase(const core::Form1Fields& fields, std::string_view programVersion);

}  // namespace veltrane::sheet
