#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/section_drawing.h"

namespace veltrane::sheet {

void drawingSection(std::string& out, const CaseRecord& record) {
    if (record.drawable) {
        out += "<figure>";
        appendSectionDrawing(out, record.result.fields, record.result.options);
        out += "</figure>\n";
        return;
    }
    out += "<p class=\"no-drawing\">断面无法按比例绘出：";
    bool named = false;
    for (const core::CheckResult& result : record.review.checks) {
        if (!core::checkBlocksDrawing(result.check) || result.passed) continue;
        if (named) out += "；";
        named = true;
        appendText(out, plausibilityWarning(result.check));
    }
    if (!named) out += "断面的尺寸超出了数值范围";
    out += "。</p>\n";
}

}  // namespace veltrane::sheet
