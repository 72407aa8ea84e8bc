#include "sheet/calculation_sheet.h"

#include "sheet/case_record.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/project_groups.h"
#include "sheet/section_drawing.h"
#include "sheet/style_sheet.h"
#include "sheet/summary_page.h"
#include "sheet/title_block.h"

namespace veltrane::sheet {
namespace {

constexpr std::string_view kDocumentTitle = "堆石棱体排水土石坝渗流计算书";

bool hasFemCheck(const CaseRecord& record);
bool hasObservations(const CaseRecord& record);

// The sections of a computed case's page, top to bottom: the basis of the method as a lead
// paragraph, then the numbered sections. A further section is one more row, where it belongs
// in the reading order; the numbers follow. The finite-element check, when the case has one,
// starts a second page of the case: the first is full.
struct CaseSection {
    std::string_view title;  // empty for the lead paragraph
    void (*write)(std::string& out, const CaseRecord& record);
    bool (*shown)(const CaseRecord& record) = nullptr;  // always, when none
    bool startsPage = false;
};
constexpr CaseSection kCaseSections[] = {
    {"", basisSection},
    {"基本资料", inputsSection},
    {"计算过程", calculationSection},
    {"校核", checksSection},
    {"浸润线", seepageLineSection},
    {"断面图", drawingSection},
    {"数值校核（有限元）", femSection, hasFemCheck, true},
    {"实测对比", observedSection, hasObservations, true},
    {"计算结论", conclusionSection},
};

bool hasFemCheck(const CaseRecord& record) { return record.computed && record.checkedWithFem; }

bool hasObservations(const CaseRecord& record) {
    return record.computed && (!record.readings.empty() || record.result.options.measuredDischarge);
}

// The pages a case takes.
std::size_t pagesOf(const CaseRecord& record) {
    return 1 + (hasFemCheck(record) ? 1 : 0) + (hasObservations(record) ? 1 : 0);
}

constexpr std::string_view kSectionNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
static_assert(std::size(kCaseSections) <= std::size(kSectionNumbers));

void heading(std::string& out, std::string_view number, std::string_view title) {
    out += "<h2>";
    out += number;
    out += "、";
    out += title;
    out += "</h2>\n";
}

// One case's pages; number counts cases from 1, firstPage the pages of the cases from 1 (the
// summary not counted).
class Page {
public:
    Page(std::string& out, std::string_view programVersion, std::string_view date, std::size_t number,
         std::size_t firstPage, std::size_t pageCount)
        : out_(out),
          programVersion_(programVersion),
          date_(date),
          number_(std::to_string(number)),
          page_(firstPage),
          pageCount_(std::to_string(pageCount)) {}

    void write(const CaseRecord& record) {
        open(record);
        if (record.computed)
            computed(record);
        else
            failed(record);
        out_ += "</section>\n";
    }

private:
    void runningHead(const CaseRecord& record) {
        out_ += "<section class=\"page\">\n<header class=\"running-head\"><span>";
        out_ += kDocumentTitle;
        out_ += " · Veltrane ";
        appendText(out_, programVersion_);
        out_ += "</span><span>工况 " + number_;
        out_ += record.computed ? " · 计算完成" : " · <span class=\"failed\">计算出错</span>";
        out_ += " · 第 " + std::to_string(page_++) + " 页，共 " + pageCount_ + " 页</span></header>\n";
    }

    void open(const CaseRecord& record) {
        runningHead(record);
        // The label heads the page from inside the title block's 工况.
        std::string label = "<h1>";
        if (record.label.text.empty())
            label += "工况 " + number_;
        else
            appendShown(label, record.label);
        label += "</h1>";
        std::string project;
        appendShown(project, record.project);
        appendTitleBlock(out_, project, label, date_);
        if (record.label.shortened) {
            out_ += "<p class=\"case-note\">名称";
            appendShortenedNote(out_);
            out_ += "</p>\n";
        }
    }

    void computed(const CaseRecord& record) {
        std::size_t numbered = 0;
        for (const CaseSection& section : kCaseSections) {
            if (section.shown && !section.shown(record)) continue;
            if (section.startsPage) {
                out_ += "</section>\n";
                runningHead(record);
            }
            if (!section.title.empty()) heading(out_, kSectionNumbers[numbered++], section.title);
            section.write(out_, record);
        }
        out_ += "<h2 class=\"appendix\">附：全精度数值</h2>\n";
        fullPrecisionSection(out_, record);
    }

    void failed(const CaseRecord& record) {
        heading(out_, kSectionNumbers[0], "基本资料");
        inputsSection(out_, record);
        heading(out_, kSectionNumbers[1], "错误");
        out_ += "<div class=\"error-box\"><strong>";
        appendShown(out_, record.error);
        out_ +=
            "</strong><br>本工况没有算出 "
            "<i>Q</i>，故无计算过程、校核、浸润线与断面图。输入数据按表中所填列出。</div>\n";
    }

    std::string& out_;
    std::string_view programVersion_;
    std::string_view date_;
    std::string number_;
    std::size_t page_;
    std::string pageCount_;
};

// Pages are handed on once this much of them has gathered.
constexpr std::size_t kPiece = std::size_t{256} << 10;

}  // namespace

void appendShown(std::string& out, const ShownText& shown) {
    appendText(out, shown.text);
    if (shown.shortened) out += "…";
}

void appendShortenedNote(std::string& out) {
    out += "（过长，只列出前 " + std::to_string(kLongestShownText) + " 个字符）";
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

void recordComputedCase(std::string& records, std::string_view label, const core::ComputedCase& computed,
                        std::string_view project, const fem::FemCheck* fem,
                        std::span<const core::PiezometerReading> readings) {
    CaseRecord record;
    record.computed = true;
    record.label.text = label;
    record.project.text = project;
    record.result = computed;
    // The exit is judged on the finite-element solution's gradient where the check was done:
    // the formula's J is an average over the end of its line.
    const bool femDone = fem != nullptr && fem->error == fem::FemError::None;
    record.review = core::reviewCase(computed, femDone ? std::optional(fem->exitGradient) : std::nullopt);
    record.drawable = sectionIsDrawable(computed.fields);
    if (fem) {
        record.checkedWithFem = true;
        record.fem = *fem;
    }
    for (const core::PiezometerReading& reading : readings)
        record.readings.push_back({{reading.name}, reading.x, reading.height});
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
    std::size_t pageCount = 0;
    bool anyFemCheck = false;
    CaseRecord record;
    for (RecordReader counter(records_); counter.next(record);) {
        pageCount += pagesOf(record);
        anyFemCheck = anyFemCheck || hasFemCheck(record);
    }
    if (anyFemCheck) piece += femStyleSheet();
    piece += "</style>\n</head>\n<body>\n";
    // A project's drains are judged against the highest tailwater of all its cases.
    const ProjectGroups groups(records_);
    if (caseCount_ > 1) appendSummaryPage(piece, groups, caseCount_, calculationDate_);

    RecordReader reader(records_);
    for (std::size_t number = 1, page = 1; reader.next(record); ++number) {
        groups.judgeWithinProject(record);
        Page(piece, programVersion_, calculationDate_, number, page, pageCount).write(record);
        page += pagesOf(record);
        if (piece.size() >= kPiece) {
            out(piece);
            piece.clear();
        }
    }
    piece += "</body>\n</html>\n";
    out(piece);
}

std::string sheetOfOneCase(const core::ComputedCase& computed, std::string_view programVersion,
                           std::string_view calculationDate, std::string_view label, std::string_view project) {
    CalculationSheet sheet(programVersion, calculationDate);
    const fem::FemCheck fem = fem::checkWithFem(computed.fields);
    sheet.computedCase(label, computed, project, &fem);
    std::string html;
    sheet.write([&](std::string_view piece) { html += piece; });
    return html;
}

}  // namespace veltrane::sheet
