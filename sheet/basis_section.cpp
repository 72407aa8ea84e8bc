#include "sheet/case_sections.h"
#include "sheet/html_text.h"

namespace veltrane::sheet {

void basisSection(std::string& out, const CaseRecord& record) {
    out += "<p class=\"basis\"><b>计算依据</b>　按等效矩形法计算不透水地基上均质土坝（堆石棱体排水）的稳定渗流：";
    out += "坝体土均质、各向同性（渗透系数 ";
    appendSymbol(out, "k");
    out += "），杜平（Dupuit）假定，上游楔形体以等效长度 ";
    appendFormula(out, "dL = m1·H1 ÷ (1 + 2·m1)");
    out +=
        " 的矩形代替。不计坝基渗流；全坝长 <i>L</i> 按同一断面计算；"
        "1、2 级坝或高坝，设计标准要求另作数值法渗流分析。";
    if (record.result.options.levelCase == core::LevelCase::RapidDrawdown) out += kDrawdownNote;
    out += "</p>\n";
}

}  // namespace veltrane::sheet
