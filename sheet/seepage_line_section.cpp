#include <optional>

#include "core/elevations.h"
#include "core/seepage.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/rounded_numbers.h"

namespace veltrane::sheet {
namespace {

// A row of the table: its heading, then one cell a point.
template <class Cell>
void pointsRow(std::string& out, std::string_view heading, const core::CaseReview& review, const Cell& value) {
    out += "<tr><th>";
    out += heading;
    out += "</th>";
    for (const core::SeepageStation& station : review.seepageLine) {
        cell(out, "number");
        value(out, station);
        out += "</td>";
    }
    cell(out, "number face");
    if (review.drainFace.error == core::GeometryError::None)
        value(out, core::SeepageStation{review.drainFace.x, review.drainFace.y});
    else
        out += "—";
    out += "</td></tr>\n";
}

}  // namespace

// The stations across the page, one column each: the line at the upstream face, ten equal
// steps, its end at x = Le, and where it meets the drain's face.
void seepageLineSection(std::string& out, const CaseRecord& record) {
    const core::CaseReview& review = record.review;
    const std::optional<core::LevelElevations> levels =
        core::levelElevations(record.result.fields, record.result.options);
    out += "<table class=\"seepage\"><thead><tr><th>测点</th>";
    for (std::size_t i = 0; i < review.seepageLine.size(); ++i) {
        out += "<th class=\"number\">";
        if (i == 0)
            out += "上游坡面";
        else if (i + 1 == review.seepageLine.size())
            out += "<i>x</i> = <i>L</i><sub>e</sub>";
        else
            out += std::to_string(i);
        out += "</th>";
    }
    out += "<th class=\"number\">排水体坡面</th></tr></thead><tbody>\n";
    pointsRow(out, "<i>x</i> (m)", review, [](std::string& o, const core::SeepageStation& s) { appendLength(o, s.x); });
    pointsRow(out, "<i>y</i> (m)", review, [](std::string& o, const core::SeepageStation& s) { appendLength(o, s.y); });
    if (levels)
        pointsRow(out, "高程 (m)", review, [&](std::string& o, const core::SeepageStation& s) {
            appendElevation(o, core::elevationOf(levels->foundation, s.y));
        });
    out += "</tbody></table>\n<p class=\"case-note\">";
    appendFormula(out, "y = √(H1² − (H1² − (H2 + a0)²)·x ÷ Le)");
    out += "，<i>x</i> 自虚拟起点（上游水面与坡面交点以上游 ";
    appendSymbol(out, "dL");
    out +=
        " 处）向下游量起；计算浸润线止于 <i>x</i> = <i>L</i><sub>e</sub>（坝体内，不是逸出点），"
        "其延长线与排水体上游坡面交于末列。</p>\n";
}

}  // namespace veltrane::sheet
