// A computed case's page as a reviewer reads it: the design checks with their numbers, clauses
// and outcomes, the range of k, levels as elevations, the title block, the summary of several
// cases, and the appendix that keeps every digit.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/seepage.h"
#include "runtime/currency.h"
#include "runtime/number_text.h"
#include "sheet/calculation_sheet.h"
#include "tests/support/dam_inputs.h"
#include "tests/support/sheet_text.h"

namespace veltrane::sheet {
namespace {

using testing::occurrences;
using testing::rowStartingWith;
using testing::sheetOf;
using veltrane::testing::computedCase;
using veltrane::testing::withOptions;

std::string oneCase(const core::ComputedCase& computed, std::string_view project = {}) {
    return sheetOf([&](CalculationSheet& s) { s.computedCase("A", computed, project); });
}

// The values of the appendix entry that starts with name, as the page writes them.
std::vector<std::string> appendixEntry(const std::string& page, std::string_view name) {
    const std::size_t appendix = page.find("<ul class=\"full-precision\">");
    std::vector<std::string> values;
    const std::size_t at = page.find("<li>" + std::string(name) + " = ", appendix);
    if (appendix == std::string::npos || at == std::string::npos) return values;
    const std::size_t end = page.find("</li>", at);
    constexpr std::string_view kOpen = "<span class=\"full\">";
    for (std::size_t value = page.find(kOpen, at); value < end; value = page.find(kOpen, value + 1)) {
        const std::size_t from = value + kOpen.size();
        values.push_back(page.substr(from, page.find("</span>", from) - from));
    }
    return values;
}

double readBack(const std::string& text) {
    double value = NAN;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// Every value of the appendix is the shortest text of its Double: it reads back to a Double
// whose shortest text it is.
TEST(CasePage, AppendixValuesAreShortestRoundTripTexts) {
    core::CaseOptions options;
    options.kLow = 10;
    options.kHigh = 1000;
    options.Gs = 2.65;
    options.n = 0.38;
    options.foundationElevation = 1234.56;
    const std::string page = oneCase(withOptions({}, options));
    const std::size_t appendix = page.find("<ul class=\"full-precision\">");
    ASSERT_NE(appendix, std::string::npos);
    std::size_t count = 0;
    constexpr std::string_view kOpen = "<span class=\"full\">";
    for (std::size_t at = page.find(kOpen, appendix); at != std::string::npos; at = page.find(kOpen, at + 1)) {
        const std::size_t from = at + kOpen.size();
        const std::string text = page.substr(from, page.find("</span>", from) - from);
        char shortest[runtime::kMaxDoubleTextLength];
        EXPECT_EQ(std::string(shortest, runtime::formatDouble(shortest, readBack(text))), text);
        ++count;
    }
    EXPECT_GT(count, 40u);
}

// The worked example's appendix against the method worked by hand, one rounded operation at a
// time in the order the sheet prints the formulas: equal to the last bit.
TEST(CasePage, AppendixMatchesAnIndependentCalculation) {
    const double H1 = 30, H2 = 5, Hd = 33, m1 = 3, m2 = 2.5, h = 8, m = 1.5, b = 2, k = 100;
    const double Lb = ((m1 * (Hd - H1) + b) + m2 * (Hd - h)) - m * (h - H2);
    const double dL = m1 * H1 / (1 + 2 * m1);
    const double Le = Lb + dL;
    const double a0 = std::sqrt(Le * Le + (H1 - H2) * (H1 - H2)) - Le;
    const double E = H2 + a0;
    const double fall = H1 * H1 - E * E;
    const double q = k * fall / (2 * Le);
    const double c = fall * m / Le;
    const double constant = E * E + c * H2;
    const double faceY = 2 * constant / (c + std::sqrt(c * c + 4 * constant));
    const double faceX = Le + m * (faceY - H2);
    const double upstreamFace = std::sqrt(H1 * H1 - fall * dL / Le);

    const std::string page = oneCase(computedCase({}));
    const struct {
        std::string_view name;
        double value;
    } expected[] = {
        {"<i>L</i><sub>b</sub>", Lb},
        {"<i>d</i><i>L</i>", dL},
        {"<i>L</i><sub>e</sub>", Le},
        {"<i>a</i><sub>0</sub>", a0},
        {"<i>H</i><sub>2</sub> + <i>a</i><sub>0</sub>", E},
        {"<i>q</i>", q},
        {"<i>J̄</i>", (H1 - H2) / Le},
        {"<i>J</i>", q / (k * E)},
        {"交点 <i>x</i>", faceX},
        {"交点 <i>y</i>", faceY},
    };
    for (const auto& [name, value] : expected) {
        const std::vector<std::string> shown = appendixEntry(page, name);
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_EQ(readBack(shown[0]), value) << name << " shown as " << shown[0];
    }
    const std::vector<std::string> stations = appendixEntry(page, "测点 <i>y</i>");
    ASSERT_EQ(stations.size(), 11u);
    EXPECT_EQ(readBack(stations.front()), upstreamFace);
    EXPECT_EQ(readBack(stations.back()), E);
    // Q as the window keeps it, and in m³/s, exactly.
    const std::vector<std::string> Q = appendixEntry(page, "<i>Q</i>");
    ASSERT_EQ(Q.size(), 1u);
    EXPECT_EQ(Q[0], "100631.7736");
}

// Each design check in its row: its numbers rounded, the clause, the outcome; a value the
// standard's public text did not confirm marked 参考值; a missing input 未给出，未校核.
TEST(CasePage, DesignChecksShowNumbersClausesAndOutcomes) {
    core::CaseOptions options;
    options.grade = 3;
    options.Gs = 2.65;
    options.n = 0.4;
    options.frostDepth = 1.0;  // the worked example's line comes within 0.48 m of the slope
    const std::string page = oneCase(withOptions({}, options));
    const struct {
        std::string_view title;
        std::string_view outcome;
        std::vector<std::string_view> shows;
    } expected[] = {
        {"排水体顶高出下游水位", "通过", {" = 3.00 m", "要求值 = 0.50 m（参考值）", "SL 274"}},
        {"坝顶超高", "通过", {" = 3.00 m", "要求值 = 0.70 m（参考值）", "SL 274—2020", "〔2001 版第5.3.1条"}},
        {"浸润线在下游坝坡以下", "通过", {"最小距离 = 0.48 m，<i>x</i> = 73.71 m，<i>y</i> = 12.58 m"}},
        {"浸润线低于冻结深度", "警告", {"冻深 = 1.00 m", "冻胀"}},
        {"渗流出口比降",
         "警告",
         {"<i>J</i> = 0.576", "<i>J</i><sub>cr</sub> = 0.990", "[<i>J</i>] = 0.495", "反滤层", "反滤准则"}},
    };
    for (const auto& [title, outcome, shows] : expected) {
        const std::string row = rowStartingWith(page, std::string("<td>") + std::string(title));
        ASSERT_FALSE(row.empty()) << title;
        EXPECT_NE(row.find(std::string("\"outcome\">") + std::string(outcome) + "<"), std::string::npos)
            << title << ": " << row;
        for (std::string_view shown : shows)
            EXPECT_NE(row.find(shown), std::string::npos) << title << " lacks " << shown;
    }
    EXPECT_NE(page.find("未计波浪爬高"), std::string::npos);

    // Without the grade, 3 m of freeboard meets what every grade asks and says so; 1 m is
    // enough for some grades and not for others, and stays unchecked.
    const std::string bare = oneCase(computedCase({}));
    const std::string freeboard = rowStartingWith(bare, "<td>坝顶超高");
    EXPECT_NE(freeboard.find("\"outcome\">通过<span class=\"every-grade\">（各级别均满足）"), std::string::npos)
        << freeboard;
    EXPECT_NE(freeboard.find("要求值 = 1.50 m（参考值）"), std::string::npos) << freeboard;
    EXPECT_NE(rowStartingWith(oneCase(computedCase({.Hd = 31})), "<td>坝顶超高").find("未给出级别，未校核"),
              std::string::npos);
    EXPECT_NE(rowStartingWith(bare, "<td>渗流出口比降").find("未校核"), std::string::npos);
    EXPECT_EQ(occurrences(bare, "class=\"warning"), 0u);
}

// q and Q at both ends of k's range, Q exactly as the window shows it for that k.
TEST(CasePage, PermeabilityRangeShowsTheWindowsQ) {
    core::CaseOptions options;
    options.kLow = 37.5;
    options.kHigh = 412;
    const std::string page = oneCase(withOptions({}, options));
    for (const auto& [marker, k] : {std::pair{"<td>下限", 37.5}, std::pair{"<td>上限", 412.0}}) {
        const std::string window = runtime::currencyToUtf8(computedCase({.k = k}).fields.Q);
        EXPECT_NE(rowStartingWith(page, marker).find(">" + window + "<"), std::string::npos) << marker << " " << window;
    }
    EXPECT_NE(page.find("浸润线的位置与 <i>k</i> 无关"), std::string::npos);
    // Without a range, the sentence stands alone.
    const std::string bare = oneCase(computedCase({}));
    EXPECT_EQ(bare.find("<table class=\"k-range\">"), std::string::npos);
    EXPECT_NE(bare.find("浸润线的位置与 <i>k</i> 无关"), std::string::npos);
}

TEST(CasePage, LevelsAlsoAsElevationsWithTheFoundationsElevation) {
    core::CaseOptions options;
    options.foundationElevation = 100;
    const std::string page = oneCase(withOptions({}, options));
    EXPECT_NE(rowStartingWith(page, ">上游水深<").find(">▽130.00<"), std::string::npos);
    EXPECT_NE(rowStartingWith(page, ">坝高<").find(">▽133.00<"), std::string::npos);
    const std::string levels = rowStartingWith(page, "<tr><th>高程 (m)</th>");
    EXPECT_NE(levels.find(">▽108.73<"), std::string::npos);
    EXPECT_NE(levels.find(">▽106.90<"), std::string::npos);
    const std::string drawing = page.substr(page.find("<svg"));
    for (std::string_view level : {"▽130.00", "▽105.00", "▽133.00", "▽108.00"})
        EXPECT_NE(drawing.find(level), std::string::npos) << level;
    EXPECT_EQ(oneCase(computedCase({})).find("▽1"), std::string::npos);
}

TEST(CasePage, TitleBlockNamesProjectCaseAndDateWithLinesToSign) {
    const std::string page = oneCase(computedCase({}), "青龙水库 <二期>");
    EXPECT_NE(page.find("<td class=\"project\">青龙水库 &lt;二期&gt;</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"case-name\"><h1>A</h1></td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"date\">2026-12-13</td>"), std::string::npos);
    for (std::string_view line : {"<th>计算</th><td class=\"signature\">", "<th>校核</th><td class=\"signature\">",
                                  "<th>审查</th><td class=\"signature\">"})
        EXPECT_NE(page.find(line), std::string::npos) << line;
    EXPECT_NE(oneCase(computedCase({})).find("<td class=\"project\">—</td>"), std::string::npos);
}

// The sections follow one another in reading order.
TEST(CasePage, SectionsInReadingOrder) {
    const std::string page = oneCase(computedCase({}));
    std::size_t last = 0;
    for (std::string_view section : {"计算依据", "一、基本资料", "二、计算过程", "三、校核", "四、浸润线", "五、断面图",
                                     "<svg", "附：全精度数值"}) {
        const std::size_t at = page.find(section);
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_GT(at, last) << section;
        last = at;
    }
}

// With several cases the first page sums them up: one row each, the largest Q the governing
// case, each case's number of warnings as its page counts them.
TEST(CasePage, SummaryOfSeveralCasesMarksTheGoverningOne) {
    const std::string sheet = sheetOf([](CalculationSheet& s) {
        s.computedCase("Dam A", computedCase({}));
        s.computedCase("Dam B", computedCase({.k = 300}));
        s.computedCase("Dam C", computedCase({.H1 = 5, .H2 = 30}));
        s.failedCase("Dam D", {"30", "5", "33", "-0.5", "2.5", "8", "1.5", "2", "100", "200"}, "11 除数为零");
    });
    const std::size_t summaryStart = sheet.find("<section class=\"page summary\">");
    ASSERT_NE(summaryStart, std::string::npos);
    EXPECT_LT(summaryStart, sheet.find("<section class=\"page\">"));
    const std::string summary = sheet.substr(summaryStart, sheet.find("</section>", summaryStart) - summaryStart);
    EXPECT_EQ(occurrences(summary, "控制工况</td>"), 1u);
    EXPECT_NE(rowStartingWith(summary, ">Dam B<").find("控制工况"), std::string::npos);
    const std::string governingQ = runtime::currencyToUtf8(computedCase({.k = 300}).fields.Q);
    EXPECT_NE(rowStartingWith(summary, ">Dam B<").find(">" + governingQ + "<"), std::string::npos);
    EXPECT_NE(rowStartingWith(summary, ">Dam D<").find("11 除数为零"), std::string::npos);
    EXPECT_NE(summary.find("共 4 个工况"), std::string::npos);

    // Dam C's warnings, by the titles its own page gives them.
    const std::size_t pageC = sheet.find("<h1>Dam C</h1>");
    const std::string pageOfC = sheet.substr(pageC, sheet.find("</section>", pageC) - pageC);
    const std::string rowOfC = rowStartingWith(summary, ">Dam C<");
    std::size_t warnings = 0;
    for (std::size_t at = pageOfC.find("<tr class=\"warning\"><td>"); at != std::string::npos;
         at = pageOfC.find("<tr class=\"warning\"><td>", at + 1), ++warnings) {
        const std::size_t start = at + std::string_view("<tr class=\"warning\"><td>").size();
        const std::string title = pageOfC.substr(start, pageOfC.find("</td>", start) - start);
        EXPECT_NE(rowOfC.find(title), std::string::npos) << title;
    }
    EXPECT_GT(warnings, 0u);
    EXPECT_EQ(occurrences(rowOfC, "、") + 1, warnings) << rowOfC;
    EXPECT_NE(rowStartingWith(summary, ">Dam A<").find("<td class=\"warnings\">—</td>"), std::string::npos);

    EXPECT_EQ(oneCase(computedCase({})).find("<section class=\"page summary\">"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::sheet
