// The page's table run under Node: what it gives for a table where veltrane-batch would write
// both files, where it would refuse the sheet alone, and where it would refuse the table.
#include "web/table_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/worked_example_row.h"

namespace veltrane::web {
namespace {

std::string tableOf(std::size_t rows, const std::string& failingRow = {}) {
    std::string table = "工程," + batch::testing::quantityHeader() + "\r\n";
    for (std::size_t i = 1; i <= rows; ++i)
        table += "坝" + std::to_string(i) + "," + batch::testing::workedExampleRow() + "\r\n";
    if (!failingRow.empty()) table += failingRow + "\r\n";
    return table;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

TEST(TableRun, ResultTableAndSheetOfEveryRow) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    const std::string table = tableOf(3, "坏,30,5,33,-0.5,2.5,8,1.5,2,100,200");
    const TableOutcome outcome =
        runTable(table, [&](std::uint64_t rows, std::uint64_t bytes) { progress.emplace_back(rows, bytes); });
    EXPECT_FALSE(outcome.refused);
    EXPECT_EQ(outcome.reason, "");
    EXPECT_EQ(outcome.rows, 4u);
    EXPECT_EQ(outcome.failedRows, 1u);
    EXPECT_EQ(occurrences(outcome.resultTable, ",100631.7736,\r\n"), 3u);
    EXPECT_NE(outcome.resultTable.find(",,,,,,11 除数为零\r\n"), std::string::npos);
    ASSERT_TRUE(outcome.sheet);
    for (const char* heading : {"<h1>坝1</h1>", "<h1>坝3</h1>", "<h1>坏</h1>"})
        EXPECT_EQ(occurrences(*outcome.sheet, heading), 1u) << heading;
    EXPECT_EQ(progress, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{4, table.size()}}));
}

TEST(TableRun, BeyondTheSheetsCasesTheResultTableAlone) {
    for (const std::size_t rows : {std::size_t{2000}, std::size_t{2001}, std::size_t{9000}}) {
        const TableOutcome outcome = runTable(tableOf(rows));
        EXPECT_FALSE(outcome.refused) << rows;
        EXPECT_EQ(outcome.rows, rows);
        EXPECT_EQ(occurrences(outcome.resultTable, ",100631.7736,\r\n"), rows);
        EXPECT_EQ(outcome.sheet.has_value(), rows <= 2000) << rows;
        EXPECT_EQ(outcome.reason, rows <= 2000 ? ""
                                               : "表中工况超过 2000 个，计算书太大，浏览器难以打开；"
                                                 "请把表分成几份，每份分别生成计算书");
    }
}

TEST(TableRun, GbkTableWrittenInGbkItsSheetInUtf8) {
    // "工程,坝名" and a row named 一号坝 (GBK), and one that fails.
    const std::string table = "\xB9\xA4\xB3\xCC," + batch::testing::quantityHeader() + "\n\xD2\xBB\xBA\xC5\xB0\xD3," +
                              batch::testing::workedExampleRow() + "\n\xB0\xD3,30,5,33,-0.5,2.5,8,1.5,2,100,200\n";
    const TableOutcome outcome = runTable(table);
    ASSERT_FALSE(outcome.refused) << outcome.reason;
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
        const TableOutcome outcome = runTable(c.table);
        EXPECT_TRUE(outcome.refused) << c.reason;
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.resultTable, "");
        EXPECT_FALSE(outcome.sheet);
    }
    const TableOutcome noRoom = noMemoryOutcome();
    EXPECT_TRUE(noRoom.refused);
    EXPECT_EQ(noRoom.reason, "内存不足，计算没有完成");
}

}  // namespace
}  // namespace veltrane::web
