#include "sheet/title_block.h"

#include "sheet/html_text.h"

namespace veltrane::sheet {

void appendTitleBlock(std::string& out, std::string_view project, std::string_view caseName, std::string_view date) {
    out += "<table class=\"title-block\"><tr><th>工程</th><td class=\"project\">";
    out += project.empty() ? "—" : project;
    out += "</td><th>工况</th><td class=\"case-name\">";
    out += caseName;
    out += "</td><th>计算日期</th><td class=\"date\">";
    appendText(out, date);
    out +=
        "</td></tr>\n<tr><th>计算</th><td class=\"signature\"></td><th>校核</th><td class=\"signature\"></td>"
        "<th>审查</th><td class=\"signature\"></td></tr></table>\n";
}

}  // namespace veltrane::sheet
