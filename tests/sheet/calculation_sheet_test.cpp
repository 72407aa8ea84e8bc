// The sheet as a document: one page per case, each case's numbers in their rows, the right
// page for a failed case and for a case that cannot be drawn. How it looks is checked in a
// real browser (tools/check-sheet-in-browser).
#include "sheet/calculation_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/dam_inputs.h"
#include "tests/support/sheet_text.h"

namespace veltrane::sheet {
namespace {

using testing::kDate;
using testing::occurrences;
using testing::page;
using testing::rowStartingWith;
using testing::sheetOf;
using testing::written;
using veltrane::testing::computedCase;
using veltrane::testing::DamInputs;
using veltrane::testing::kWorkedExampleDischarge;
using veltrane::testing::kWorkedExampleInputs;

// The worked example's texts as a table row holds them, one of them typed otherwise.
std::array<std::string_view, 10> workedExampleTyped(std::size_t quantity, std::string_view text) {
    std::array<std::string_view, 10> typed;
    for (std::size_t i = 0; i < typed.size(); ++i) typed[i] = kWorkedExampleInputs[i].text;
    typed[quantity] = text;
    return typed;
}

TEST(CalculationSheet, WorkedExampleNumbersStandInTheirRows) {
    const std::string sheet = sheetOf([](CalculationSheet& s) { s.computedCase("Dam A, west", computedCase({})); });
    const std::string discharge = std::string(">") + kWorkedExampleDischarge + "<";
    // Lengths to the centimetre, gradients to three decimals, q and Q in m³/s and m³/d to four
    // significant figures, Q in 10^-8 m³/s as the window shows it; the inputs as typed.
    const struct {
        std::string_view row;
        std::string_view value;
    } expected[] = {
        {"<td>渗径水平长度</td>", ">69.00<"},
        {"<td>上游楔形体等效长度</td>", ">12.86<"},
        {"<td><i>x</i> = <i>L</i><sub>e</sub> 处浸润线高度</td>", ">8.73<"},
        {"<td>单宽渗流量</td>", ">503.2<"},
        {"<td>渗流量</td><td class=\"symbol\"><i>Q</i></td><td class=\"formula\">(", discharge},
        {"Q</i> × 10<sup>\xE2\x88\x92"
         "8</sup></td>",
         ">0.001006<"},
        {"<td>渗流量（每日）</td>", ">86.95<"},
        {"<td>浸润线与排水体上游坡面交点</td>", "<i>x</i> = 84.71，<i>y</i> = 6.90"},
        {"<td>平均渗透比降</td>", ">0.305<"},
        {"<td>出口渗透比降</td>", ">0.576<"},
        {">坝顶宽度<", ">2<"},
        {">渗透系数<", ">100<"},
        {"<tr><th><i>y</i> (m)</th>", ">27.76<"},
        {"<tr><th><i>y</i> (m)</th>", ">8.73</td><td class=\"number face\">6.90<"},
        {"<tr><th><i>x</i> (m)</th>", ">81.86</td><td class=\"number face\">84.71<"},
    };
    for (const auto& [row, value] : expected) {
        const std::string found = rowStartingWith(sheet, row);
        ASSERT_FALSE(found.empty()) << row;
        EXPECT_NE(found.find(value), std::string::npos) << row << " lacks " << value << " in " << found;
    }
    // No check warns, the point at x = Le is called no exit point; the section is drawn.
    EXPECT_EQ(occurrences(sheet, "class=\"warning"), 0u);
    for (std::string_view exit : {"逸出点<", "逸出点高", "逸出点 "}) EXPECT_EQ(occurrences(sheet, exit), 0u) << exit;
    EXPECT_EQ(occurrences(sheet, "<svg "), 1u);
}

TEST(CalculationSheet, OnePageEachWithItsHeading) {
    const std::string sheet = sheetOf([](CalculationSheet& s) {
        s.computedCase("Dam <A> & \"B\"", computedCase({}));
        s.computedCase("", computedCase({.H1 = 5, .H2 = 30}));
        s.failedCase("Dam C", workedExampleTyped(3, "-0.5"), "11 除数为零");
    });
    EXPECT_EQ(occurrences(sheet, "<section class=\"page\">"), 3u);
    EXPECT_EQ(occurrences(sheet, "</section>"), 4u);  // and the summary's
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(page(sheet, n).find("第 " + std::to_string(n) + " 页，共 3 页"), std::string::npos) << n;
    EXPECT_NE(page(sheet, 1).find("<h1>Dam &lt;A&gt; &amp; &quot;B&quot;</h1>"), std::string::npos);
    EXPECT_NE(page(sheet, 2).find("<h1>工况 2</h1>"), std::string::npos);
    EXPECT_NE(page(sheet, 3).find("<h1>Dam C</h1>"), std::string::npos);
    EXPECT_TRUE(sheet.starts_with("<!DOCTYPE html>"));
    EXPECT_TRUE(sheet.ends_with("</html>\n"));
}

TEST(CalculationSheet, FailedCaseShowsWhatWasTypedAndTheError) {
    const std::string sheet =
        sheetOf([](CalculationSheet& s) { s.failedCase("Dam E", workedExampleTyped(7, "2 m"), "b 列不是数字"); });
    EXPECT_NE(rowStartingWith(sheet, ">坝顶宽度<").find(">2 m<"), std::string::npos);
    EXPECT_NE(sheet.find("b 列不是数字"), std::string::npos);
    EXPECT_NE(sheet.find("计算出错"), std::string::npos);
    EXPECT_EQ(sheet.find("<svg"), std::string::npos);
    EXPECT_EQ(sheet.find("合理性校核"), std::string::npos);
}

// A case that computes but has no shape says why instead of drawing; its checks still show.
TEST(CalculationSheet, UndrawableCaseSaysWhy) {
    struct Case {
        const char* name;
        DamInputs in;
        std::string_view reason;
    };
    for (const Case& c :
         {Case{"negative seepage length", {.m1 = 0.1, .m2 = 0.1, .m = 10}, "渗径不为正"},
          Case{"vertical drain face", {.m = 0}, "坡度、渗透系数或坝长不为正"},
          Case{"tailwater below the foundation", {.H2 = -1}, "水深为负或高度不为正"},
          Case{"subnormal section",
               {.H1 = 1e-323, .H2 = 0, .Hd = 1.5e-323, .m1 = 1, .m2 = 1, .h = 5e-324, .m = 1, .b = 0, .k = 1, .L = 1},
               "断面的尺寸超出了数值范围"}}) {
        const std::string sheet = sheetOf([&](CalculationSheet& s) { s.computedCase(c.name, computedCase(c.in)); });
        EXPECT_EQ(sheet.find("<svg"), std::string::npos) << c.name;
        const std::size_t note = sheet.find("断面无法按比例绘出");
        ASSERT_NE(note, std::string::npos) << c.name;
        EXPECT_NE(sheet.find(c.reason, note), std::string::npos) << c.name;
        EXPECT_NE(sheet.find("合理性校核"), std::string::npos) << c.name;
    }
}

// Cases recorded elsewhere, as a table's rows are on the threads that compute them, make the
// same pages as cases handed over one by one; the page count is the count of all of them.
TEST(CalculationSheet, RecordsMadeElsewhereMakeTheSamePages) {
    const TypedTexts typed = workedExampleTyped(3, "-0.5");
    CalculationSheet direct("1.00", kDate);
    direct.computedCase("A", computedCase({}));
    direct.failedCase("", typed, "11 除数为零");
    direct.computedCase("C", computedCase({.H1 = 5, .H2 = 30}));

    std::string first;
    std::string second;
    recordComputedCase(first, "A", computedCase({}));
    recordFailedCase(first, "", typed, "11 除数为零");
    recordComputedCase(second, "C", computedCase({.H1 = 5, .H2 = 30}));
    CalculationSheet recorded("1.00", kDate);
    EXPECT_EQ(recorded.addRecords(first), 2u);
    EXPECT_EQ(recorded.addRecords(second), 1u);

    EXPECT_EQ(recorded.caseCount(), 3u);
    EXPECT_EQ(written(recorded), written(direct));
    EXPECT_NE(page(written(recorded), 3).find("第 3 页，共 3 页"), std::string::npos);
}

TEST(CalculationSheet, ShownTextCutsBeforeACharacter) {
    struct Case {
        std::string_view text;
        std::size_t limit;
        std::string_view shown;
        bool shortened;
    };
    for (const Case& c : {Case{"", 2, "", false}, Case{"ab", 2, "ab", false}, Case{"abc", 2, "ab", true},
                          Case{"坝甲乙", 2, "坝甲", true}, Case{"a坝", 1, "a", true}, Case{"坝", 0, "", true}}) {
        const ShownText shown = shownText(c.text, c.limit);
        EXPECT_EQ(shown.text, c.shown) << c.text << " " << c.limit;
        EXPECT_EQ(shown.shortened, c.shortened) << c.text << " " << c.limit;
    }
}

// Nothing is fetched: no script, no file, no font, no image from anywhere.
TEST(CalculationSheet, SelfContained) {
    const std::string sheet = sheetOf([](CalculationSheet& s) {
        s.computedCase("A", computedCase({}));
        s.failedCase("B", {"", "", "", "", "", "", "", "", "", ""}, "H1 列为空");
    });
    for (std::string_view outside : {"<script", "src=", "href=", "url(", "@import", "<link", "<img"})
        EXPECT_EQ(sheet.find(outside), std::string::npos) << outside;
    EXPECT_NE(sheet.find("<meta charset=\"utf-8\">"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::sheet
