// Which field heads each page of the sheet, which rows become which pages, and what a page
// shows of a label no engineer types.
#include "batch/sheet_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/result_table.h"
#include "files/memory_streams.h"
#include "tests/batch/worked_example_row.h"
#include "tests/support/sheet_text.h"

namespace veltrane::batch {
namespace {

std::string sheetOf(const std::string& tableText, std::size_t piece = 7, bool fem = false) {
    files::MemorySource source(tableText, piece);  // in small pieces, as a pipe may deliver them
    files::MemorySink table;
    ResultTable result(table, fem);
    SheetWriter sheet("1.00", "2026-12-13");
    RowWriter* const writers[] = {&result, &sheet};
    RunOptions options;
    options.fem = fem;
    runBatch(source, writers, options);
    files::MemorySink out;
    sheet.finish(out);
    return out.text;
}

std::vector<std::string> headings(const std::string& sheet) {
    std::vector<std::string> found;
    for (std::size_t at = sheet.find("<h1>"); at != std::string::npos; at = sheet.find("<h1>", at + 1))
        found.push_back(sheet.substr(at + 4, sheet.find("</h1>", at) - at - 4));
    return found;
}

TEST(SheetWriter, PageHeadedByTheFirstColumnThatIsNoQuantity) {
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> headings;
    };
    const std::string row = testing::workedExampleRow();
    const Case cases[] = {
        {"name first", "case,H1,H2,Hd,m1,m2,h,m,b,k,L\nDam A," + row + "\nDam B," + row + "\n", {"Dam A", "Dam B"}},
        {"names after the numbers, the first of them",
         "H1,H2,Hd,m1,m2,h,m,b,k,L,坝名,备注\n" + row + ",一号坝,旧\n" + row + ",\"二号坝, 右岸\",新\n",
         {"一号坝", "二号坝, 右岸"}},
        {"no name column", "H1,H2,Hd,m1,m2,h,m,b,k,L\n" + row + "\n" + row + "\n", {"工况 1", "工况 2"}},
        {"blank name", "case,H1,H2,Hd,m1,m2,h,m,b,k,L\n  ," + row + "\nDam B," + row + "\n", {"工况 1", "Dam B"}},
        {"blank lines are no cases", "case,H1,H2,Hd,m1,m2,h,m,b,k,L\r\n\r\nDam A," + row + "\r\n\r\n", {"Dam A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(headings(sheetOf(c.table)), c.headings) << c.name;
}

TEST(SheetWriter, RowsCountedAsTheRunCountsThem) {
    const std::string sheet = sheetOf("H1,H2,Hd,m1,m2,h,m,b,k,L\n1,2,3,4,5,6,7,8,9,10\n\n\"1\",2,3,4,5,6,7,8,9,10\n");
    EXPECT_EQ(headings(sheet), (std::vector<std::string>{"工况 1", "工况 2"}));
    EXPECT_NE(sheet.find("第 2 页，共 2 页"), std::string::npos);
}

// --fem: each computed row's check follows its page on a page of its own, or says why it was
// not made; a row the formula does not compute keeps its one page. Without --fem the rows'
// pages are as they were.
TEST(SheetWriter, FemCheckPageFollowsEachComputedRow) {
    const std::string table = "case,H1,H2,Hd,m1,m2,h,m,b,k,L\nDam A," + testing::workedExampleRow() +
                              "\nDam B,5,30,33,3,2.5,8,1.5,2,100,200\nDam C,30,5,33,-0.5,2.5,8,1.5,2,100,200\n";
    const std::string checked = sheetOf(table, 7, true), plain = sheetOf(table);
    const auto count = sheet::testing::occurrences;
    EXPECT_EQ(count(checked, "数值校核（有限元）"), 2u);
    EXPECT_EQ(count(checked, "有限元流网图"), 1u);
    EXPECT_EQ(count(checked, fem::femErrorText(fem::FemError::NoWater)), 1u);
    EXPECT_NE(checked.find("工况 3 · <span class=\"failed\">计算出错</span> · 第 5 页，共 5 页"), std::string::npos);
    EXPECT_EQ(count(plain, "数值校核"), 0u);
    EXPECT_NE(plain.find("工况 3 · <span class=\"failed\">计算出错</span> · 第 3 页，共 3 页"), std::string::npos);
}

// A label, or a failed case's field, longer than anyone types shows its first characters,
// cut between characters (in UTF-8 and in GBK alike), and the page says it was shortened;
// one character less is shown whole.
TEST(SheetWriter, ShortensWhatNoEngineerTypes) {
    const std::size_t longest = sheet::kLongestShownText;
    const std::string note = "（过长，只列出前 " + std::to_string(longest) + " 个字符）";
    const std::string header = "case,H1,H2,Hd,m1,m2,h,m,b,k,L\n";
    const std::string row = testing::workedExampleRow();
    // x坝x坝…: one- and three-byte characters, so that a cut by bytes would split one.
    const auto mixed = [](std::size_t characters) {
        std::string text;
        for (std::size_t i = 0; i < characters; ++i) text += i % 2 ? "坝" : "x";
        return text;
    };
    const auto repeated = [](std::string_view text, std::size_t times) {
        std::string all;
        for (std::size_t i = 0; i < times; ++i) all += text;
        return all;
    };
    struct Case {
        const char* what;
        std::string label;  // in the table's encoding
        std::string heading;
        bool noted;
    };
    const Case cases[] = {
        {"UTF-8, five characters too long", mixed(longest + 5), mixed(longest) + "…", true},
        {"GBK, three times too long", repeated("\xB0\xD3", 3 * longest), repeated("坝", longest) + "…", true},
        {"exactly the longest", mixed(longest), mixed(longest), false},
    };
    for (const Case& c : cases) {
        const std::string sheet = sheetOf(header + c.label + "," + row + "\n", 4096);
        EXPECT_EQ(headings(sheet), std::vector<std::string>{c.heading}) << c.what;
        EXPECT_EQ(sheet.find(note) != std::string::npos, c.noted) << c.what;
    }

    const std::string sheet =
        sheetOf(header + "Dam,30,5,33,3,2.5,8,1.5,x" + std::string(10'000, '9') + ",100,200\n", 4096);
    EXPECT_NE(sheet.find(">x" + std::string(longest - 1, '9') + "…" + note + "<"), std::string::npos);
    EXPECT_NE(sheet.find("b 列不是数字"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::batch
