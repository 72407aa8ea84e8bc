// The page's table run under Node: what it gives for a table where a window's run beside the
// table writes both files, where it gives no sheet, and where it refuses the table; the
// delimiter and the names as a window's run takes them from the table's name; the piezometers'
// readings beside a table, and those it refuses.
#include "web/table_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/batch/worked_example_row.h"
#include "tests/support/sheet_text.h"

namespace veltrane::web {
namespace {

using sheet::testing::occurrences;

std::string tableOf(std::size_t rows, const std::string& failingRow = {}, char delimiter = ',') {
    const std::string separator(1, delimiter);
    std::string table = "名称" + separator + batch::testing::quantityHeader(delimiter) + "\r\n";
    for (std::size_t i = 1; i <= rows; ++i)
        table += "坝" + std::to_string(i) + separator + batch::testing::workedExampleRow(delimiter) + "\r\n";
    if (!failingRow.empty()) table += failingRow + "\r\n";
    return table;
}

TEST(TableRun, ResultTableAndSheetOfEveryRowUnderTheNamesAWindowGives) {
    std::vector<double> shares;
    const TableOutcome outcome = runTable("工况.csv", tableOf(3, "坏,30,5,33,-0.5,2.5,8,1.5,2,100,200"),
                                          [&](double share) { shares.push_back(share); });
    const batch::BesideSummary& summary = outcome.summary;
    ASSERT_EQ(summary.outcome, batch::BesideOutcome::written) << summary.refusal;
    EXPECT_EQ(summary.computed, 3u);
    EXPECT_EQ(summary.failed, 1u);
    ASSERT_EQ(summary.firstFailures.size(), 1u);
    EXPECT_EQ(summary.firstFailures[0].row, 5u);
    EXPECT_EQ(summary.firstFailures[0].reason, "11 除数为零");
    EXPECT_EQ(summary.resultsPath, "工况-结果.csv");
    EXPECT_EQ(summary.sheetPath, "工况-计算书.html");
    EXPECT_EQ(occurrences(outcome.resultTable, ",100631.7736,\r\n"), 3u);
    EXPECT_NE(outcome.resultTable.find(",,,,,,11 除数为零\r\n"), std::string::npos);
    ASSERT_TRUE(outcome.sheet);
    for (const char* heading : {"<h1>坝1</h1>", "<h1>坝3</h1>", "<h1>坏</h1>"})
        EXPECT_EQ(occurrences(*outcome.sheet, heading), 1u) << heading;
    EXPECT_EQ(shares, std::vector<double>{1.0});
    EXPECT_EQ(outcome.summaryText, batch::summaryText(summary));
    EXPECT_NE(outcome.summaryText.find("第 5 行：11 除数为零"), std::string::npos);
}

TEST(TableRun, BeyondTheSheetsCasesTheResultTableAlone) {
    for (const std::size_t rows : {std::size_t{2000}, std::size_t{2001}, std::size_t{2500}}) {
        const TableOutcome outcome = runTable("多.csv", tableOf(rows));
        ASSERT_EQ(outcome.summary.outcome, batch::BesideOutcome::written) << rows;
        EXPECT_EQ(outcome.summary.computed, rows);
        EXPECT_EQ(occurrences(outcome.resultTable, ",100631.7736,\r\n"), rows);
        EXPECT_EQ(outcome.sheet.has_value(), rows <= 2000) << rows;
        EXPECT_EQ(outcome.summary.sheetPath, rows <= 2000 ? "多-计算书.html" : "");
        EXPECT_EQ(outcome.summaryText.find("表中工况超过 2000 个，没有生成计算书。") != std::string::npos, rows > 2000);
    }
}

TEST(TableRun, DelimiterAndNamesFromTheTablesName) {
    const struct {
        const char* name;
        char delimiter;
        const char* results;
    } cases[] = {
        // A .txt or another name: tabs when the first line holds one.
        {"工况.tsv", '\t', "工况-结果.tsv"}, {"工况.TXT", '\t', "工况-结果.TXT"}, {"工况.txt", ',', "工况-结果.txt"},
        {"工况", ',', "工况-结果.csv"},      {"工况.dat", '\t', "工况-结果.csv"},
    };
    for (const auto& c : cases) {
        const TableOutcome outcome = runTable(c.name, tableOf(2, {}, c.delimiter));
        ASSERT_EQ(outcome.summary.outcome, batch::BesideOutcome::written) << c.name << outcome.summary.refusal;
        EXPECT_EQ(outcome.summary.resultsPath, c.results);
        EXPECT_EQ(occurrences(outcome.resultTable, std::string(1, c.delimiter) + "100631.7736" + c.delimiter), 2u);
    }
    // A .csv is comma-separated whatever its first line holds.
    const TableOutcome tabs = runTable("工况.csv", tableOf(2, {}, '\t'));
    EXPECT_EQ(tabs.summary.outcome, batch::BesideOutcome::refused);
}

TEST(TableRun, GbkTableWrittenInGbkItsSheetInUtf8) {
    // "坝名" and a row named 一号坝 (GBK), and one named 坝 that fails.
    const std::string table = "\xB0\xD3\xC3\xFB," + batch::testing::quantityHeader() + "\n\xD2\xBB\xBA\xC5\xB0\xD3," +
                              batch::testing::workedExampleRow() + "\n\xB0\xD3,30,5,33,-0.5,2.5,8,1.5,2,100,200\n";
    const TableOutcome outcome = runTable("表.csv", table);
    ASSERT_EQ(outcome.summary.outcome, batch::BesideOutcome::written) << outcome.summary.refusal;
    EXPECT_NE(outcome.resultTable.find(",,,,,,11 \xB3\xFD\xCA\xFD\xCE\xAA\xC1\xE3\n"), std::string::npos);
    ASSERT_TRUE(outcome.sheet);
    EXPECT_NE(outcome.sheet->find("<h1>一号坝</h1>"), std::string::npos);
    EXPECT_NE(outcome.sheet->find("<h1>坝</h1>"), std::string::npos);
}

TEST(TableRun, RefusedTableGivesVeltraneBatchsReasonAndNothingElse) {
    const struct {
        std::string table;
        std::string reason;
    } cases[] = {
        {"", "输入是空的：第一行应是列名（H1 H2 Hd m1 m2 h m b k L 等）"},
        {"H1,H2,Hd,m1,m2,h,m,b,k\n1,2,3,4,5,6,7,8,9\n", "第 1 行：表头缺少 L 列（须有 H1 H2 Hd m1 m2 h m b k L）"},
        {batch::testing::quantityHeader() + "\n1,2\n", "第 2 行：有 2 个字段，而表头有 10 个"},
    };
    for (const auto& c : cases) {
        const TableOutcome outcome = runTable("表.csv", c.table);
        EXPECT_EQ(outcome.summary.outcome, batch::BesideOutcome::refused) << c.reason;
        EXPECT_EQ(outcome.summary.refusal, c.reason);
        EXPECT_EQ(outcome.summaryText, "批量计算未能完成，没有写入任何文件。\n\n" + c.reason);
        EXPECT_EQ(outcome.resultTable, "");
        EXPECT_FALSE(outcome.sheet);
    }
    EXPECT_EQ(noMemoryOutcome().summaryText, "批量计算未能完成，没有写入任何文件。\n\n内存不足，计算没有完成");
}

// The worked example twice, measured at the computed discharge and at 2.1 L/s, the first
// standing on a foundation at ▽100; P1 an elevation, P2 a height on the first, P3 on the second.
const std::string kMeasuredCases = "工况," + batch::testing::quantityHeader() + ",底高程,实测渗流量\n正常蓄水位," +
                                   batch::testing::workedExampleRow() + ",100,1.006317736\n汛限水位," +
                                   batch::testing::workedExampleRow() + ",,2.1\n";

TEST(TableRun, ReadingsBesideTheTableAreSetAgainstBothLines) {
    for (const char delimiter : {',', '\t'}) {
        std::string readings =
            "工况,测点,x,水位,水位高\n正常蓄水位,P1,95,125.1,\n正常蓄水位,P2,120,,17.5\n汛限水位,P3,140,,9\n";
        std::replace(readings.begin(), readings.end(), ',', delimiter);
        const TableOutcome outcome =
            runTable("工况.csv", kMeasuredCases, {}, NamedTable{delimiter == ',' ? "读数.csv" : "读数.txt", readings});
        ASSERT_EQ(outcome.summary.outcome, batch::BesideOutcome::written) << outcome.summary.refusal;
        // The check ran on each case: its columns, k反算FEM among them, and nothing unchecked.
        EXPECT_NE(outcome.resultTable.find(",QFEM,偏差%,yExitFEM,JExitFEM,femError,k反算,k反算FEM,error\n"),
                  std::string::npos);
        EXPECT_EQ(outcome.summary.uncheckedRows, std::optional<std::uint64_t>(0));
        // k × 1.006317736 ÷ 1.006317736 is k to the last bit; ÷ 2.1 by hand.
        EXPECT_NE(outcome.resultTable.find(",100,87.8"), std::string::npos) << outcome.resultTable;
        EXPECT_NE(outcome.resultTable.find(",208.6816047133646,"), std::string::npos);
        // P1: ▽125.10 over ▽100 against the formula's 26.84 m, −1.74 m (tests/core).
        ASSERT_TRUE(outcome.sheet);
        const std::size_t p1 = outcome.sheet->find("<tr><td>P1</td>");
        ASSERT_NE(p1, std::string::npos);
        const std::string row = outcome.sheet->substr(p1, outcome.sheet->find("</tr>", p1) - p1);
        for (const char* shown : {"▽125.10", "25.10", "26.84", "−1.74"})
            EXPECT_NE(row.find(shown), std::string::npos) << row;
        EXPECT_EQ(occurrences(*outcome.sheet, "<tr><td>P"), 3u);
    }
}

TEST(TableRun, ReadingsThatCannotBePlacedRefuseTheRun) {
    const struct {
        std::string readings;
        std::string reason;
    } cases[] = {
        {"工况,测点,x,水位高\n正常蓄水位,P1,95,20\n校核洪水位,P9,95,20\n",
         "实测水位表 读数.csv 第 3 行：工况表中没有标签为 校核洪水位 的工况"},
        {"工况,测点,x,水位\n汛限水位,P3,140,109\n",
         "实测水位表 读数.csv 第 2 行：给的是 水位（高程），而工况 汛限水位 没有 底高程"},
    };
    for (const auto& c : cases) {
        const TableOutcome outcome = runTable("工况.csv", kMeasuredCases, {}, NamedTable{"读数.csv", c.readings});
        EXPECT_EQ(outcome.summary.outcome, batch::BesideOutcome::refused);
        EXPECT_EQ(outcome.summary.refusal.find(c.reason), 0u) << outcome.summary.refusal;
        EXPECT_EQ(outcome.resultTable, "");
        EXPECT_FALSE(outcome.sheet);
    }
}

}  // namespace
}  // namespace veltrane::web
