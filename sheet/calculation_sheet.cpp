#include "sheet/calculation_sheet.h"

#include "core/plausibility_checks.h"
#include "core/quantities.h"
#include "core/seepage.h"
#include "runtime/currency.h"
#include "sheet/case_record.h"
#include "sheet/html_text.h"
#include "sheet/section_drawing.h"
#include "sheet/style_sheet.h"

namespace veltrane::sheet {
namespace {

using core::Form1Fields;

constexpr std::string_view kDocumentTitle = "堆石棱体排水土石坝渗流计算书";

template <runtime::Variant Form1Fields::*field>
double valueOf(const Form1Fields& f) {
    return (f.*field).toDouble();
}

// A value a check compares, by what the sheet calls it.
struct CheckedValue {
    std::string_view name;  // a formula: "H2", "H2 + a0"
    double (*value)(const Form1Fields&);
};

// One line of the check table: what is checked, the condition that passes, the values it
// compares, and what a warning means.
struct CheckDescription {
    std::string_view title;
    std::string_view condition;
    std::array<CheckedValue, 6> values;  // up to the first without a name
    std::string_view warning;
};

constexpr CheckedValue kH1{"H1", valueOf<&Form1Fields::H1>};
constexpr CheckedValue kH2{"H2", valueOf<&Form1Fields::H2>};
constexpr CheckedValue kHd{"Hd", valueOf<&Form1Fields::Hd>};
constexpr CheckedValue kDrainHeight{"h", valueOf<&Form1Fields::h>};

constexpr std::array<CheckDescription, core::kCheckCount> kCheckDescriptions{{
    {"水流向下游", "H2 < H1", {kH2, kH1}, "下游水位不低于上游水位，Q ≤ 0"},
    {"库水位低于坝顶", "H1 < Hd", {kH1, kHd}, "上游水位达到或高过坝顶"},
    {"排水体顶低于坝顶", "h < Hd", {kDrainHeight, kHd}, "排水体顶达到或高过坝顶"},
    {"下游水位低于排水体顶", "H2 < h", {kH2, kDrainHeight}, "下游水位淹没排水体顶"},
    {"水深与高度合理", "H1 ≥ 0，H2 ≥ 0，Hd > 0，h > 0", {kH1, kH2, kHd, kDrainHeight}, "水深为负或高度不为正"},
    {"渗径为正", "Lb > 0", {CheckedValue{"Lb", valueOf<&Form1Fields::Lb>}}, "渗径不为正"},
    {"坡度与尺寸合理",
     "m1、m2、m、k、L > 0，b ≥ 0",
     {CheckedValue{"m1", valueOf<&Form1Fields::m1>}, CheckedValue{"m2", valueOf<&Form1Fields::m2>},
      CheckedValue{"m", valueOf<&Form1Fields::m>}, CheckedValue{"k", valueOf<&Form1Fields::k>},
      CheckedValue{"L", valueOf<&Form1Fields::L>}, CheckedValue{"b", valueOf<&Form1Fields::b>}},
     "坡度、渗透系数或坝长不为正，或坝顶宽为负"},
}};

// A derived value as the sheet shows it: a Double in its shortest form, Q as the window shows it.
void appendValue(std::string& out, const core::DerivedValue& value) {
    if (const double* number = std::get_if<double>(&value))
        appendNumber(out, *number);
    else
        out += runtime::currencyToUtf8(std::get<runtime::Currency>(value));
}

void cell(std::string& out, std::string_view cssClass) {
    out += "<td class=\"";
    out += cssClass;
    out += "\">";
}

void numberCell(std::string& out, double value) {
    cell(out, "number");
    appendNumber(out, value);
    out += "</td>";
}

void inputsTable(std::string& out, const auto& valueCell) {
    out +=
        "<h2>一、输入数据</h2>\n<table class=\"inputs\"><thead><tr><th>符号</th><th>名称</th>"
        "<th class=\"number\">数值</th><th>单位</th></tr></thead><tbody>\n";
    for (std::size_t i = 0; i < core::kInputQuantities.size(); ++i) {
        const core::InputQuantity& quantity = core::kInputQuantities[i];
        out += "<tr>";
        cell(out, "symbol");
        appendSymbol(out, quantity.symbol);
        out += "</td>";
        cell(out, "name");
        appendText(out, quantity.name);
        out += "</td>";
        valueCell(i, quantity);
        cell(out, "unit");
        appendUnit(out, quantity.unit);
        out += "</td></tr>\n";
    }
    out += "</tbody></table>\n";
}

void seepageLineTable(std::string& out, const core::CaseReview& review) {
    out +=
        "<h2>四、浸润线</h2>\n<table class=\"seepage\"><thead><tr><th>测点</th>"
        "<th class=\"number\"><i>x</i> (m)</th><th class=\"number\"><i>y</i> (m)</th></tr></thead><tbody>\n";
    const auto& stations = review.seepageLine;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        out += "<tr><td class=\"name\">";
        if (i == 0)
            out += "上游坡面";
        else if (i + 1 == stations.size())
            out += "逸出点";
        else
            out += std::to_string(i);
        out += "</td>";
        numberCell(out, stations[i].x);
        numberCell(out, stations[i].y);
        out += "</tr>\n";
    }
    out += "</tbody></table>\n<p class=\"case-note\">";
    appendFormula(out, "y = √(H1² − (H1² − (H2 + a0)²)·x ÷ Le)");
    out += "，<i>x</i> 自虚拟起点（上游水面与坡面交点以上游 ";
    appendSymbol(out, "dL");
    out += " 处）向下游量起。</p>\n";
}

void calculationTable(std::string& out, const core::ComputedCase& computed) {
    out +=
        "<h2>二、计算过程</h2>\n<table class=\"calculation\"><thead><tr><th>名称</th><th>符号</th><th>公式</th>"
        "<th class=\"number\">数值</th><th>单位</th></tr></thead><tbody>\n";
    for (std::size_t i = 0; i < core::kDerivedCount; ++i) {
        const core::DerivedQuantity& quantity = core::kDerivedQuantities[i];
        out += "<tr><td>";
        appendText(out, quantity.name);
        out += "</td>";
        cell(out, "symbol");
        if (!quantity.symbol.empty()) appendSymbol(out, quantity.symbol);
        out += "</td>";
        cell(out, "formula");
        appendFormula(out, quantity.formula);
        out += "</td>";
        cell(out, "number");
        appendValue(out, computed.values[i]);
        out += "</td>";
        cell(out, "unit");
        appendUnit(out, quantity.unit);
        out += "</td></tr>\n";
    }
    out += "</tbody></table>\n";
}

void checksTable(std::string& out, const Form1Fields& f, const core::CaseReview& review) {
    out +=
        "<h2>三、合理性校核</h2>\n<table class=\"checks\"><thead><tr><th>校核</th><th>条件</th><th>数值</th>"
        "<th>结论</th></tr></thead><tbody>\n";
    for (const core::CheckResult& result : review.checks) {
        const CheckDescription& check = kCheckDescriptions[static_cast<std::size_t>(result.check)];
        out += result.passed ? "<tr class=\"passed\"><td>" : "<tr class=\"warning\"><td>";
        appendText(out, check.title);
        if (!result.passed) {
            out += "<span class=\"consequence\">";
            appendText(out, check.warning);
            if (core::checkBlocksDrawing(result.check)) out += "，断面无法绘出";
            out += "</span>";
        }
        out += "</td><td class=\"symbol\">";
        appendFormula(out, check.condition);
        out += "</td><td>";
        bool first = true;
        for (const CheckedValue& checked : check.values) {
            if (checked.name.empty()) break;
            if (!first) out += "，";
            first = false;
            appendFormula(out, checked.name);
            out += " = ";
            appendNumber(out, checked.value(f));
        }
        out += "</td>";
        cell(out, "outcome");
        out += result.passed ? "通过" : "警告";
        out += "</td></tr>\n";
    }
    out += "</tbody></table>\n";
}

void drawingOrReason(std::string& out, const Form1Fields& f, const core::CaseReview& review, bool drawable) {
    out += "<h2>五、断面图</h2>\n";
    if (drawable) {
        out += "<figure>";
        appendSectionDrawing(out, f);
        out += "</figure>\n";
        return;
    }
    out += "<p class=\"no-drawing\">断面无法按比例绘出：";
    bool named = false;
    for (const core::CheckResult& result : review.checks) {
        if (!core::checkBlocksDrawing(result.check) || result.passed) continue;
        if (named) out += "；";
        named = true;
        appendText(out, kCheckDescriptions[static_cast<std::size_t>(result.check)].warning);
    }
    if (!named) out += "断面的尺寸超出了数值范围";
    out += "。</p>\n";
}

// A text the page shows, and a mark where it was shortened.
void appendShown(std::string& out, const ShownText& shown) {
    appendText(out, shown.text);
    if (shown.shortened) out += "…";
}

void appendShortenedNote(std::string& out) {
    out += "（过长，只列出前 " + std::to_string(kLongestShownText) + " 个字符）";
}

// One case's page; number counts from 1.
class Page {
public:
    Page(std::string& out, std::string_view programVersion, std::size_t number, std::size_t pageCount)
        : out_(out),
          programVersion_(programVersion),
          number_(std::to_string(number)),
          pageCount_(std::to_string(pageCount)) {}

    void write(const CaseRecord& record) {
        open(record);
        if (record.computed)
            computed(record.result, record.review, record.drawable);
        else
            failed(record);
        out_ += "</section>\n";
    }

private:
    void open(const CaseRecord& record) {
        out_ += "<section class=\"page\">\n<header class=\"running-head\"><span>";
        out_ += kDocumentTitle;
        out_ += "</span><span>第 " + number_ + " 页，共 " + pageCount_ + " 页</span></header>\n<h1>";
        if (record.label.text.empty())
            out_ += "工况 " + number_;
        else
            appendShown(out_, record.label);
        out_ += "</h1>\n<p class=\"case-note\">工况 " + number_ + " · Veltrane ";
        appendText(out_, programVersion_);
        out_ += record.computed ? " · 计算完成" : " · <span class=\"failed\">计算出错</span>";
        if (record.label.shortened) {
            out_ += " · 名称";
            appendShortenedNote(out_);
        }
        out_ += "</p>\n";
    }

    void computed(const core::ComputedCase& computed, const core::CaseReview& review, bool drawable) {
        const Form1Fields& f = computed.fields;
        out_ += "<div class=\"columns\"><div>\n";
        inputsTable(out_, [&](std::size_t, const core::InputQuantity& quantity) {
            numberCell(out_, (f.*quantity.field).toDouble());
        });
        out_ += "</div><div>\n";
        seepageLineTable(out_, review);
        out_ += "</div></div>\n";
        calculationTable(out_, computed);
        checksTable(out_, f, review);
        drawingOrReason(out_, f, review, drawable);
    }

    void failed(const CaseRecord& record) {
        out_ += "<div class=\"columns\"><div>\n";
        inputsTable(out_, [&](std::size_t i, const core::InputQuantity&) {
            cell(out_, "number typed");
            appendShown(out_, record.typed[i]);
            if (record.typed[i].shortened) appendShortenedNote(out_);
            out_ += "</td>";
        });
        out_ += "</div><div>\n<h2>错误</h2>\n<div class=\"error-box\"><strong>";
        appendShown(out_, record.error);
        out_ +=
            "</strong><br>本工况没有算出 "
            "<i>Q</i>，故无计算过程、校核、浸润线与断面图。输入数据按表中所填列出。</div>\n";
        out_ += "</div></div>\n";
    }

    std::string& out_;
    std::string_view programVersion_;
    std::string number_;
    std::string pageCount_;
};

// Pages are handed on once this much of them has gathered.
constexpr std::size_t kPiece = std::size_t{256} << 10;

}  // namespace

void recordComputedCase(std::string& records, std::string_view label, const core::ComputedCase& computed,
                        std::string_view project) {
    CaseRecord record;
    record.computed = true;
    record.label.text = label;
    record.project.text = project;
    record.result = computed;
    record.review = core::reviewCase(computed.fields);
    record.drawable = sectionIsDrawable(computed.fields);
    appendRecord(records, record, kLongestShownText);
}

void recordFailedCase(std::string& records, std::string_view label, const TypedTexts& typed, std::string_view error,
                      std::string_view project) {
    CaseRecord record;
    record.label.text = label;
    record.project.text = project;
    for (std::size_t i = 0; i < typed.size(); ++i) record.typed[i].text = typed[i];
    record.error.text = error;
    appendRecord(records, record, kLongestShownText);
}

std::size_t CalculationSheet::addRecords(std::string_view records) {
    RecordReader reader(records);
    CaseRecord record;
    std::size_t count = 0;
    while (reader.next(record)) ++count;
    records_ += records;
    caseCount_ += count;
    return count;
}

void CalculationSheet::write(const std::function<void(std::string_view)>& out) const {
    std::string piece = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    piece += kDocumentTitle;
    piece += "</title>\n<meta name=\"generator\" content=\"Veltrane ";
    appendText(piece, programVersion_);
    piece += "\">\n<style>\n";
    piece += styleSheet();
    piece += "</style>\n</head>\n<body>\n";

    RecordReader reader(records_);
    CaseRecord record;
    for (std::size_t number = 1; reader.next(record); ++number) {
        Page(piece, programVersion_, number, caseCount_).write(record);
        if (piece.size() >= kPiece) {
            out(piece);
            piece.clear();
        }
    }
    piece += "</body>\n</html>\n";
    out(piece);
}

std::string sheetOfOneCase(const core::ComputedCase& computed, std::string_view programVersion) {
    CalculationSheet sheet(programVersion);
    sheet.computedCase("", computed);
    std::string html;
    sheet.write([&](std::string_view piece) { html += piece; });
    return html;
}

}  // namespace veltrane::sheet
